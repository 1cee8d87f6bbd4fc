// Fixed facts of the product: its web pages and the document's class identifier.
#pragma once

namespace KV2ProductInfo {

/// The product's home page and its FAQ page.
inline constexpr const char kHomePageUrl[] = "https://www.varnel.jp/kv2/";
inline constexpr const char kFaqPageUrl[] = "https://www.varnel.jp/kv2/faq/";
/// The class identifier of the drawing document.
inline constexpr const char kDocumentClassId[] = "{060DC56B-C289-4444-88F8-84A1D023089F}";

} // namespace KV2ProductInfo
