/*
 * Makes the pages of the feature setting dialog from their kind number. A kind is checked against
 * the range, then offered to a table of replaceable makers, and only without a maker there looked
 * up in the fixed list of page classes. The table is one static shared by the whole program, so a
 * replacement holds for every later request until it is put back, which the scoped guard does when
 * it is destroyed.
 */
#include "FeatureSettingPageFactory.h"

#include "CBalloonSettingPage.h"
#include "CDimensionAddTextSettingPage.h"
#include "CDimensionAutoSettingPage.h"
#include "CDimensionColorLineSettingPage.h"
#include "CDimensionSettingPage.h"
#include "CDimensionTextSettingPage.h"
#include "CDimensionToleranceSettingPage.h"
#include "CFeatureSettingPropertyPage.h"
#include "CGeneralFeatureSettingPage.h"
#include "CHatchSettingPage.h"
#include "CLeadSettingPage.h"
#include "CPointMarkerSettingPage.h"
#include "CTextSettingPage.h"

#include <array>

namespace {

struct PageClassRow {
    int kind;
    const CRuntimeClass* pageClass;
};

constexpr int kKindCount = 12;

// The local static is built at first use, so it is ready even for a call made during static
// initialisation. It has 12 + 1 = 13 entries so that a kind serves directly as the index; entry 0
// stays empty.
std::array<FeatureSettingPageMaker, kKindCount + 1>& Makers()
{
    static std::array<FeatureSettingPageMaker, kKindCount + 1> makers;
    return makers;
}

} // namespace

// The page class of each kind, one row per class: the point-marker (1), text (2), lead (3),
// balloon (4), dimension (5 to 10) and hatch (11) pages add theirs here. Of external linkage,
// so that the optimiser keeps the references the linker follows.
extern const PageClassRow kFeatureSettingPageClasses[];
// CreatePage walks the rows until it meets a null class, so the last row has to stay last. The
// first row with a matching kind decides.
const PageClassRow kFeatureSettingPageClasses[] = {
    {CFeatureSettingPropertyPage::PageGeneral, RUNTIME_CLASS(CGeneralFeatureSettingPage)},
    {CFeatureSettingPropertyPage::PageDimension, RUNTIME_CLASS(CDimensionSettingPage)},
    {CFeatureSettingPropertyPage::PageHatch, RUNTIME_CLASS(CHatchSettingPage)},
    {CFeatureSettingPropertyPage::PagePointMarker, RUNTIME_CLASS(CPointMarkerSettingPage)},
    {CFeatureSettingPropertyPage::PageText, RUNTIME_CLASS(CTextSettingPage)},
    {CFeatureSettingPropertyPage::PageDimensionAuto, RUNTIME_CLASS(CDimensionAutoSettingPage)},
    {CFeatureSettingPropertyPage::PageBalloon, RUNTIME_CLASS(CBalloonSettingPage)},
    {CFeatureSettingPropertyPage::PageLead, RUNTIME_CLASS(CLeadSettingPage)},
    {CFeatureSettingPropertyPage::PageDimensionText, RUNTIME_CLASS(CDimensionTextSettingPage)},
    {CFeatureSettingPropertyPage::PageDimensionAddText, RUNTIME_CLASS(CDimensionAddTextSettingPage)},
    {CFeatureSettingPropertyPage::PageDimensionTolerance, RUNTIME_CLASS(CDimensionToleranceSettingPage)},
    {CFeatureSettingPropertyPage::PageDimensionColorLine, RUNTIME_CLASS(CDimensionColorLineSettingPage)},
    {CFeatureSettingPropertyPage::PageNone, nullptr},
};

CFeatureSettingPropertyPage* FeatureSettingPageFactory::CreatePage(int kind)
{
    if (kind < 1 || kind > kKindCount)
        return nullptr;
    // The maker's answer is final: if it gives null, the class list is not tried.
    if (const FeatureSettingPageMaker& maker = Makers()[kind])
        return maker();
    for (const PageClassRow* row = kFeatureSettingPageClasses; row->pageClass != nullptr; ++row) {
        if (row->kind != kind)
            continue;
        CObject* made = row->pageClass->CreateObject();
        // An object that is not a property page is deleted here, since the caller gets null and
        // could not free it.
        if (auto* page = dynamic_cast<CFeatureSettingPropertyPage*>(made))
            return page;
        delete made;
        return nullptr;
    }
    return nullptr;
}

FeatureSettingPageMaker FeatureSettingPageFactory::SetPageMaker(int kind, FeatureSettingPageMaker maker)
{
    if (kind < 1 || kind > kKindCount)
        return {};
    FeatureSettingPageMaker previous = std::move(Makers()[kind]);
    Makers()[kind] = std::move(maker);
    return previous;
}

// Guards for the same kind have to end in the reverse order of their creation, as nested scopes
// do, or an outdated maker is put back.
ScopedFeatureSettingPageMaker::ScopedFeatureSettingPageMaker(int kind, FeatureSettingPageMaker maker)
    : m_kind(kind)
    , m_previous(FeatureSettingPageFactory::SetPageMaker(kind, std::move(maker)))
{
}

ScopedFeatureSettingPageMaker::~ScopedFeatureSettingPageMaker()
{
    FeatureSettingPageFactory::SetPageMaker(m_kind, std::move(m_previous));
}
