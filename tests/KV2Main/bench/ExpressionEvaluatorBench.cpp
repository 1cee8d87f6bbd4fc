// Typed values through the expression evaluator and the text readers: expressions per second,
// and heap allocations per evaluation for texts of growing length.
#include "Cp932.h"
#include "ExpressionEvaluator.h"
#include "NumberTextReaders.h"

#include <benchmark/benchmark.h>

#include <gp_Pnt2d.hxx>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Running total of calls to the replaced operator new below. It only grows, since a delete does
// not lower it, so a benchmark reads it before and after its loop and takes the difference. It is
// constant-initialized, which lets allocations made by static initializers before main count
// without harm.
std::atomic<long> g_allocations{0};

constexpr int TEXT_COUNT = 100000;

// Reports the heap allocations made since before, per text read.
void ReportAllocations(benchmark::State& state, long before, double textsPerIteration)
{
    // Worked example: 200,000 allocations over 2 iterations of 100,000 texts give 1.0. Call this
    // after the timing loop, when the iteration count is final.
    const double allocations = static_cast<double>(g_allocations.load() - before);
    state.counters["allocs/text"] = allocations / (static_cast<double>(state.iterations()) * textsPerIteration);
}

// Texts as users type them: plain numbers, quotients, parentheses, functions, constants,
// decimal commas and full-width digits.
std::vector<CString> TypedNumbers()
{
    const CString samples[] = {CString("125"), CString("12.5"), CString("100/3"), CString("2*(3+4)"),
        CString("SQRT(2)*10"), CString("_c*2"), CString("-45"), CString("1,5"), CStringFromUtf8("１２０"),
        CString("PI/4")};
    std::vector<CString> texts;
    texts.reserve(TEXT_COUNT);
    // The ten samples repeat in order, so each kind of text makes up 10,000 of the 100,000.
    for (int i = 0; i < TEXT_COUNT; ++i)
        texts.push_back(samples[i % std::size(samples)]);
    return texts;
}

std::vector<CString> TypedPoints()
{
    const CString samples[] = {CString("@50<30"), CString("100,50"), CString("@100, 50"), CString("25.5<-45"),
        CStringFromUtf8("10、20"), CString("@2*10,SQRT(9)")};
    std::vector<CString> texts;
    texts.reserve(TEXT_COUNT);
    for (int i = 0; i < TEXT_COUNT; ++i)
        texts.push_back(samples[i % std::size(samples)]);
    return texts;
}

void BM_EvaluateExpressions(benchmark::State& state)
{
    // The texts and the evaluator are made before the count is read, so building them is neither
    // timed nor counted.
    const std::vector<CString> texts = TypedNumbers();
    ExpressionEvaluator evaluator;
    int position = 0;
    CString error;
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (const CString& text : texts) {
            // Position and error are set back for each text, so that nothing left by one text
            // carries into the next.
            position = 0;
            error.Empty();
            benchmark::DoNotOptimize(evaluator.Evaluate(text, 0.0, position, error, true));
        }
    }
    ReportAllocations(state, before, TEXT_COUNT);
    state.SetItemsProcessed(state.iterations() * TEXT_COUNT);
}
BENCHMARK(BM_EvaluateExpressions)->Unit(benchmark::kMillisecond);

void BM_EvaluateNumberText(benchmark::State& state)
{
    const std::vector<CString> texts = TypedNumbers();
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (const CString& text : texts) {
            // Both the result and the value written through the argument are kept alive, or the
            // compiler could drop work whose outcome nobody reads.
            double value = 0.0;
            benchmark::DoNotOptimize(EvaluateNumberText(text, value));
            benchmark::DoNotOptimize(value);
        }
    }
    ReportAllocations(state, before, TEXT_COUNT);
    state.SetItemsProcessed(state.iterations() * TEXT_COUNT);
}
BENCHMARK(BM_EvaluateNumberText)->Unit(benchmark::kMillisecond);

void BM_EvaluatePointText(benchmark::State& state)
{
    const std::vector<CString> texts = TypedPoints();
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (const CString& text : texts) {
            gp_Pnt2d point;
            int relative = 0;
            int polar = 0;
            benchmark::DoNotOptimize(EvaluatePointText(text, point, relative, polar));
            benchmark::DoNotOptimize(point);
        }
    }
    ReportAllocations(state, before, TEXT_COUNT);
    state.SetItemsProcessed(state.iterations() * TEXT_COUNT);
}
BENCHMARK(BM_EvaluatePointText)->Unit(benchmark::kMillisecond);

// "1+2*3-4/5+..." with the given number of operands: the allocations per evaluation must not
// grow with the number of tokens.
void BM_EvaluateLongExpression(benchmark::State& state)
{
    const int operands = static_cast<int>(state.range(0));
    const char operators[] = {'+', '*', '-', '/'};
    std::string text = "1";
    for (int i = 1; i < operands; ++i) {
        // Starting from i = 1, the text for five operands is 1*2-3/4+5. Operands run from 1 to 9,
        // so each stays one digit and no division is by zero.
        text += operators[i % 4];
        text += std::to_string(i % 9 + 1);
    }
    const CString expression(text);
    ExpressionEvaluator evaluator;
    int position = 0;
    CString error;
    const long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.Evaluate(expression, 0.0, position, error, true));
    ReportAllocations(state, before, 1.0);
    // n operands have n - 1 operators between them: 4 operands make 7 tokens.
    state.counters["tokens"] = 2.0 * operands - 1.0;
    state.SetItemsProcessed(state.iterations() * (2 * operands - 1));
}
BENCHMARK(BM_EvaluateLongExpression)->Arg(4)->Arg(64)->Arg(1024);

} // namespace

// Counts heap allocations for the counters above.
void* operator new(std::size_t size)
{
    // Relaxed order is enough, as only the number matters and no other data is published through
    // it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // A request for zero bytes must still yield a non-null pointer, so it asks for one byte; null
    // then means only that memory ran out.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

// The compiler may call this sized form instead of the plain one, so both must free what malloc
// gave.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
