// Zone names as people write them (Europe/Berlin, America/New_York, UTC), turned into the POSIX
// rule the zone follows today: the last line of the zone's TZif file in the system's zone
// database, or, where there is no database (Windows), a built-in table of common zones.

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "core/time_zone.h"

namespace host {
namespace {

struct NamedZone {
    std::string_view name;
    std::string_view rule;
};

// The rules these zones follow today, as their database files end.
constexpr NamedZone builtInZones[] = {
    {"UTC", "UTC0"},
    {"GMT", "GMT0"},
    {"Etc/UTC", "UTC0"},
    {"Europe/London", "GMT0BST,M3.5.0/1,M10.5.0"},
    {"Europe/Dublin", "IST-1GMT0,M10.5.0,M3.5.0/1"},
    {"Europe/Lisbon", "WET0WEST,M3.5.0/1,M10.5.0"},
    {"Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Paris", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Madrid", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Rome", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Amsterdam", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Brussels", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Vienna", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Zurich", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Stockholm", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Oslo", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Copenhagen", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Warsaw", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Prague", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"Europe/Helsinki", "EET-2EEST,M3.5.0/3,M10.5.0/4"},
    {"Europe/Athens", "EET-2EEST,M3.5.0/3,M10.5.0/4"},
    {"Europe/Istanbul", "<+03>-3"},
    {"Europe/Moscow", "MSK-3"},
    {"America/New_York", "EST5EDT,M3.2.0,M11.1.0"},
    {"America/Toronto", "EST5EDT,M3.2.0,M11.1.0"},
    {"America/Chicago", "CST6CDT,M3.2.0,M11.1.0"},
    {"America/Denver", "MST7MDT,M3.2.0,M11.1.0"},
    {"America/Phoenix", "MST7"},
    {"America/Los_Angeles", "PST8PDT,M3.2.0,M11.1.0"},
    {"America/Vancouver", "PST8PDT,M3.2.0,M11.1.0"},
    {"America/Anchorage", "AKST9AKDT,M3.2.0,M11.1.0"},
    {"America/Mexico_City", "CST6"},
    {"America/Sao_Paulo", "<-03>3"},
    {"America/Argentina/Buenos_Aires", "<-03>3"},
    {"Pacific/Honolulu", "HST10"},
    {"Asia/Tokyo", "JST-9"},
    {"Asia/Seoul", "KST-9"},
    {"Asia/Shanghai", "CST-8"},
    {"Asia/Hong_Kong", "HKT-8"},
    {"Asia/Singapore", "<+08>-8"},
    {"Asia/Kolkata", "IST-5:30"},
    {"Asia/Dubai", "<+04>-4"},
    {"Australia/Sydney", "AEST-10AEDT,M10.1.0,M4.1.0/3"},
    {"Australia/Melbourne", "AEST-10AEDT,M10.1.0,M4.1.0/3"},
    {"Australia/Brisbane", "AEST-10"},
    {"Australia/Perth", "AWST-8"},
    {"Pacific/Auckland", "NZST-12NZDT,M9.5.0,M4.1.0/3"},
    {"Africa/Johannesburg", "SAST-2"},
    {"Africa/Cairo", "EET-2EEST,M4.5.5/0,M10.5.4/24"},
};

// A name of the database's form: words of letters, digits, '_', '-' and '+' joined by '/', so
// that no name reaches outside the database's folder.
bool looksLikeZoneName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/' ||
        name.find("//") != std::string_view::npos || name.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '/' && c != '_' && c != '-' &&
            c != '+') {
            return false;
        }
    }
    return true;
}

#ifndef _WIN32
// The rule a TZif file of version 2 or later ends with: "\n<rule>\n" after its data.
std::optional<std::string> ruleOfZoneFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream whole;
    whole << stream.rdbuf();
    const std::string data = whole.str();
    if (!stream || data.size() < 6 || data.compare(0, 4, "TZif") != 0 || data[4] < '2' ||
        data.back() != '\n') {
        return std::nullopt;
    }
    const std::size_t start = data.rfind('\n', data.size() - 2);
    if (start == std::string::npos || start + 2 >= data.size()) {
        return std::nullopt;  // no rule: a zone without one today
    }
    return data.substr(start + 1, data.size() - start - 2);
}
#endif

}  // namespace

std::optional<std::string> TimeZone::ruleOfName(const std::string& name) {
    if (!looksLikeZoneName(name)) {
        return std::nullopt;
    }
#ifndef _WIN32
    const char* tzdir = std::getenv("TZDIR");
    const std::filesystem::path database =
        tzdir != nullptr && *tzdir != '\0' ? tzdir : "/usr/share/zoneinfo";
    std::error_code error;
    if (std::filesystem::is_directory(database, error)) {
        return ruleOfZoneFile(database / name);
    }
#endif
    return builtInRule(name);
}

std::vector<std::string> TimeZone::builtInNames() {
    std::vector<std::string> names;
    for (const NamedZone& zone : builtInZones) {
        names.emplace_back(zone.name);
    }
    return names;
}

std::optional<std::string> TimeZone::builtInRule(const std::string& name) {
    for (const NamedZone& zone : builtInZones) {
        if (zone.name == name) {
            return std::string(zone.rule);
        }
    }
    return std::nullopt;
}

std::optional<std::string> TimeZone::misleadingSign(const std::string& text) {
    // "UTC+1", "GMT-5", "UTC+5:30": most people read the plus as east of Greenwich.
    const std::string_view rule = text;
    if (rule.size() < 5 || (rule.substr(0, 3) != "UTC" && rule.substr(0, 3) != "GMT") ||
        (rule[3] != '+' && rule[3] != '-')) {
        return std::nullopt;
    }
    const std::string offset(rule.substr(4));
    if (offset.find_first_not_of("0123456789:") != std::string::npos ||
        offset.find_first_not_of("0:") == std::string::npos) {
        return std::nullopt;
    }
    const bool west = rule[3] == '+';
    const std::string flipped = text.substr(0, 3) + (west ? "-" : "+") + offset;
    return "sim_tz: " + text + " is read as a POSIX rule: " + offset + " hour(s) " +
           (west ? "WEST of Greenwich (behind UTC)" : "EAST of Greenwich (ahead of UTC)") +
           "; for " + offset + " hour(s) " + (west ? "east" : "west") + " write " + flipped +
           " or a zone name such as " + (west ? "Europe/Berlin" : "America/New_York");
}

}  // namespace host
