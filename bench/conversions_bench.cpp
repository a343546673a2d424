// Nanoseconds per call of the conversions beside the C library's own reader
// and writer on the same inputs: to_float / strtod, float_to_text /
// snprintf("%.6g"), double_to_text / snprintf("%.13g").
#include "calculator/number_to_text.h"
#include "calculator/text_to_number.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What the window's boxes hold: amounts typed by hand and texts that the
// calculator wrote back.
const std::vector<std::string> texts = {
    "9999", "22.2",  "1000.50", "3000.5",   "123456.7", "0.03",  "2219.78",  "83.3766",
    "5000", "12000", "6659.34", "1.2e+006", "0.0001",   "-12.5", "99999.95", "13320000",
};

std::vector<float> singles()
{
    std::vector<float> values;
    for (const auto& text : texts)
        values.push_back(std::strtof(text.c_str(), nullptr));
    return values;
}

// The cumulative fields: a single amount times a period count, in double.
std::vector<double> doubles()
{
    std::vector<double> values;
    int period = 1;
    for (float amount : singles()) {
        values.push_back(double(amount) * period);
        period = period % 12 + 1;
    }
    values.push_back(1.0 / 3.0);
    values.push_back(1.2345678901235);
    return values;
}

template <typename Inputs, typename Call>
void cycle(benchmark::State& state, const Inputs& inputs, Call call)
{
    std::size_t i = 0;
    for (auto _ : state) {
        call(inputs[i]);
        if (++i == inputs.size())
            i = 0;
    }
}

void BM_to_float(benchmark::State& state)
{
    cycle(state, texts, [](const std::string& text) { benchmark::DoNotOptimize(to_float(text)); });
}

void BM_strtod(benchmark::State& state)
{
    cycle(state, texts, [](const std::string& text) {
        benchmark::DoNotOptimize(static_cast<float>(std::strtod(text.c_str(), nullptr)));
    });
}

void BM_float_to_text(benchmark::State& state)
{
    cycle(state, singles(), [](float x) { benchmark::DoNotOptimize(float_to_text(x)); });
}

void BM_snprintf_6g(benchmark::State& state)
{
    cycle(state, singles(), [](float x) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(x));
        benchmark::DoNotOptimize(buf);
    });
}

void BM_double_to_text(benchmark::State& state)
{
    cycle(state, doubles(), [](double x) { benchmark::DoNotOptimize(double_to_text(x)); });
}

void BM_snprintf_13g(benchmark::State& state)
{
    cycle(state, doubles(), [](double x) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.13g", x);
        benchmark::DoNotOptimize(buf);
    });
}

}  // namespace

BENCHMARK(BM_to_float);
BENCHMARK(BM_strtod);
BENCHMARK(BM_float_to_text);
BENCHMARK(BM_snprintf_6g);
BENCHMARK(BM_double_to_text);
BENCHMARK(BM_snprintf_13g);

BENCHMARK_MAIN();
