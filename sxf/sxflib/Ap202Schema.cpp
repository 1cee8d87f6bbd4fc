/*
 * Translates both ways between the numbers the program uses and the names an AP202 file holds, for
 * entities and for marker, terminator and alignment labels. Fixed tables carry it, and their order
 * is the numbering: number to name checks the range and indexes, name to number searches. Entity
 * names are found through a hash map built on first use, labels through a scan that falls back to
 * reading a decimal number.
 */
#include "Ap202Schema.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_map>

namespace {

// The null at index 0 stands for Ap202None. Names and enumerators expand from the same list, so
// kEntityNames[n] belongs to enumerator n; ANNOTATION_CURVE_OCCURRENCE is 1 in both.
const char* const kEntityNames[] = {
    nullptr,
#define AP202_ENTITY_NAME(name) #name,
    AP202_ENTITIES(AP202_ENTITY_NAME)
#undef AP202_ENTITY_NAME
};

const char* const kMarkers[] = {"asterisk", "circle", "dot", "plus", "square", "triangle", "x"};

// In the order of the arrow codes: closed triangle, square, cut circle, circle, filled square,
// filled triangle, filled circle, integral, open, slash, closed triangle not cut.
const char* const kTerminators[] = {"blanked arrow", "blanked box", "dimension origin", "blanked dot", "filled box",
    "filled arrow", "filled dot", "integral symbol", "open arrow", "slash", "unfilled arrow"};

const char* const kAlignments[] = {"bottom left", "bottom centre", "bottom right", "centre left", "centre centre",
    "centre right", "top left", "top centre", "top right"};

// The whole name must be a decimal int, with at most a leading minus; a plus, a blank or an
// out-of-range value fails. "12a" returns false although code already holds 12, so only the return
// value tells.
bool DecimalCode(std::string_view name, int& code)
{
    const char* begin = name.data();
    const char* end = begin + name.size();
    const auto result = std::from_chars(begin, end, code);
    return !name.empty() && result.ec == std::errc() && result.ptr == end;
}

// A label's code is its index plus one: "dot" is kMarkers[2], hence 3. Reordering an array
// therefore changes the codes.
template <size_t N>
bool CodeOf(const char* const (&names)[N], std::string_view name, int& code)
{
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            code = static_cast<int>(i) + 1;
            return true;
        }
    return DecimalCode(name, code);
}

} // namespace

const char* Ap202EntityName(uint32_t entity)
{
    return entity > Ap202None && entity < kAp202KnownCount ? kEntityNames[entity] : nullptr;
}

Ap202Entity Ap202EntityOf(std::string_view upperName)
{
    static const std::unordered_map<std::string_view, Ap202Entity> byName = [] {
        std::unordered_map<std::string_view, Ap202Entity> map;
        // Starts at 1 because entry 0 is null, from which no string_view can be made.
        for (uint32_t i = 1; i < kAp202KnownCount; ++i)
            map.emplace(kEntityNames[i], static_cast<Ap202Entity>(i));
        return map;
    }();
    const auto found = byName.find(upperName);
    return found == byName.end() ? Ap202None : found->second;
}

bool Ap202IsAdministrative(uint32_t entity)
{
    switch (entity) {
    case Ap202_PERSON:
    case Ap202_ORGANIZATION:
    case Ap202_PERSON_AND_ORGANIZATION:
    case Ap202_PERSON_AND_ORGANIZATION_ROLE:
    case Ap202_DRAUGHTING_PERSON_AND_ORGANIZATION_ASSIGNMENT:
    case Ap202_DRAUGHTING_PERSON_ASSIGNMENT:
    case Ap202_DRAUGHTING_ORGANIZATION_ASSIGNMENT:
    case Ap202_CALENDAR_DATE:
    case Ap202_LOCAL_TIME:
    case Ap202_COORDINATED_UNIVERSAL_TIME_OFFSET:
    case Ap202_DATE_AND_TIME:
    case Ap202_DATE_TIME_ROLE:
    case Ap202_APPROVAL:
    case Ap202_APPROVAL_STATUS:
    case Ap202_APPROVAL_ROLE:
    case Ap202_APPROVAL_DATE_TIME:
    case Ap202_APPROVAL_PERSON_ORGANIZATION:
    case Ap202_DRAUGHTING_APPROVAL_ASSIGNMENT:
    case Ap202_SECURITY_CLASSIFICATION:
    case Ap202_SECURITY_CLASSIFICATION_LEVEL:
    case Ap202_DRAUGHTING_SECURITY_CLASSIFICATION_ASSIGNMENT:
    case Ap202_DRAUGHTING_TITLE:
        return true;
    // Ap202None and the numbers given to unknown names end here too.
    default:
        return false;
    }
}

const char* Ap202MarkerName(int code)
{
    return code >= 1 && code <= 7 ? kMarkers[code - 1] : nullptr;
}

const char* Ap202TerminatorName(int code)
{
    return code >= 1 && code <= 11 ? kTerminators[code - 1] : nullptr;
}

const char* Ap202AlignmentName(int code)
{
    return code >= 1 && code <= 9 ? kAlignments[code - 1] : nullptr;
}

bool Ap202MarkerCode(std::string_view name, int& code)
{
    return CodeOf(kMarkers, name, code);
}

bool Ap202TerminatorCode(std::string_view name, int& code)
{
    return CodeOf(kTerminators, name, code);
}

bool Ap202AlignmentCode(std::string_view name, int& code)
{
    // The baseline of a text is read as its bottom.
    constexpr std::string_view baseline = "baseline ";
    if (name.substr(0, baseline.size()) == baseline) {
        const std::string bottom = "bottom " + std::string(name.substr(baseline.size()));
        // "baseline centre" becomes "bottom centre", code 2. The bottom row holds codes 1 to 3.
        return CodeOf(kAlignments, bottom, code) && code <= 3;
    }
    return CodeOf(kAlignments, name, code);
}
