// Comparing and writing path values.
#include <cmath>
#include <cstdio>

#include "runtime/scenario/paths.h"

namespace rescue {

namespace {

// Floating values get seven significant digits, which hides rounding noise: 0.1 + 0.2 prints as
// 0.3, and 3.0 prints as 3.
std::string numberText(const Json& v) {
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", v.get<double>());
    return buffer;
}

// The tolerance is inclusive. For angles, std::remainder brings the difference into -180 to 180:
// expected 350 and actual 10 differ by -340, which becomes 20. A NaN on either side never matches.
bool numbersMatch(double expected, double actual, const MatchOptions& o) {
    double d = actual - expected;
    if (o.angles) d = std::remainder(d, 360.0);
    return std::abs(d) <= o.tolerance;
}

}  // namespace

// Compares recursively, passing the same options down, so tolerance and angle wrapping also apply
// to numbers inside arrays and objects. An integer matches a floating value through double. Array
// order counts.
bool valuesMatch(const Json& expected, const Json& actual, const MatchOptions& options) {
    if (expected.is_number() && actual.is_number())
        return numbersMatch(expected.get<double>(), actual.get<double>(), options);
    if (expected.is_array() && actual.is_array()) {
        if (expected.size() != actual.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!valuesMatch(expected[i], actual[i], options)) return false;
        return true;
    }
    if (expected.is_object() && actual.is_object()) {
        // With equal sizes and unique keys, finding each expected key in `actual` proves that
        // neither side has an extra one.
        if (expected.size() != actual.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            auto found = actual.find(it.key());
            if (found == actual.end() || !valuesMatch(it.value(), *found, options)) return false;
        }
        return true;
    }
    if (expected.is_string() && actual.is_string()) {
        const auto& e = expected.get_ref<const std::string&>();
        const auto& a = actual.get_ref<const std::string&>();
        if (e == a) return true;
        // A reference is expected by its scene id: "#fp1" matches "/Level/FinishPoint".
        if (e.size() > 1 && e.front() == '#' && !a.empty() && a.front() == '/' && options.idPath)
            if (auto p = options.idPath(std::string_view(e).substr(1))) return *p == a;
        return false;
    }
    // Reached by booleans, nulls and values of different kinds, which must be exactly equal.
    return expected == actual;
}

// `quoteText` affects only a string at the top level; strings inside arrays and objects are quoted
// in either case. An array of 1, 2.5, "a" and true is written [1, 2.5, "a", True].
std::string valueText(const Json& value, bool quoteText) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return numberText(value);
        case Json::value_t::string:
            // dump() adds the quotes and also escapes special characters.
            return quoteText ? Json(value).dump() : value.get<std::string>();
        case Json::value_t::array: {
            std::string s = "[";
            for (std::size_t i = 0; i < value.size(); ++i)
                s += (i ? ", " : "") + valueText(value[i], true);
            return s + "]";
        }
        case Json::value_t::object: {
            std::string s = "{";
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it, first = false)
                s += (first ? "" : ", ") + Json(it.key()).dump() + ": " +
                     valueText(it.value(), true);
            return s + "}";
        }
        default:
            return value.dump();
    }
}

}  // namespace rescue
