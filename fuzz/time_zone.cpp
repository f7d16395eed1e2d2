// Local time from a zone file: any bytes give a zone without fault, and each
// stamp packs to what the C library's localtime_r says, clamped to the DOS
// years. The process runs in a zone of one fixed offset, so whatever periods
// the bytes describe, the C library's answer is the right one.
#include <stdlib.h>
#include <time.h>

#include <string>

#include "dos/date_time.h"
#include "dos/local_time.h"
#include "fuzz/property.h"

namespace {

using luma::fuzz::Require;

std::uint32_t Reference(std::time_t stamp) {
    std::tm local{};
    if (localtime_r(&stamp, &local) == nullptr)
        return stamp < 0 ? luma::dos::PackDateTime(1979, 1, 1, 0, 0, 0)
                         : luma::dos::PackDateTime(2108, 1, 1, 0, 0, 0);
    return luma::dos::PackDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, local.tm_sec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TZ", "<+0530>-5:30", 1);
    ::tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view tzif(reinterpret_cast<const char*>(data), size);
    luma::dos::LocalTimeZone zone(tzif);

    // Stamps at the edges of the DOS years and of 32-bit time, and spread
    // over the years by the input itself.
    std::vector<std::int64_t> stamps = {0,          315532799,  315532800,  315513000,
                                        2147483647, 2147483648, 4354819199, 4354819200,
                                        -1,         INT64_MIN,  INT64_MAX,  4102444800};
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    for (int i = 0; i < 24; ++i) {
        h = h * 6364136223846793005ull + 1442695040888963407ull;
        stamps.push_back(315532800 - 86400 * 3 + static_cast<std::int64_t>(h % 4039300000ull));
    }
    for (const std::int64_t stamp : stamps) {
        const std::uint32_t packed = zone.Pack(static_cast<std::time_t>(stamp));
        const std::uint32_t wanted = Reference(static_cast<std::time_t>(stamp));
        Require(packed == wanted, "zone-agrees-with-localtime", [&] {
            return "stamp " + std::to_string(stamp) + " packed " + std::to_string(packed) +
                   ", localtime_r gives " + std::to_string(wanted) +
                   (zone.KnowsPeriods() ? " (periods from the file)" : "");
        });
    }
    return 0;
}
