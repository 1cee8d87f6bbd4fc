/*
 * Hands out the process-wide text measurer: the installed one, or else a Qt-based one built on
 * first use.
 */
#include "TextMeasurer.h"

#include "QtTextMeasurer.h"

namespace {
TextMeasurer* g_installed = nullptr;
} // namespace

TextMeasurer* TextMeasurer::GetCurrent()
{
    static QtTextMeasurer programMeasurer;
    return g_installed ? g_installed : &programMeasurer;
}

TextMeasurer* TextMeasurer::SetCurrent(TextMeasurer* measurer)
{
    TextMeasurer* previous = GetCurrent();
    g_installed = measurer;
    return previous;
}
