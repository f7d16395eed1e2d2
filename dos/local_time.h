// Host time stamps in local time, for a directory of them at once.
//
// localtime_r costs some hundreds of instructions a call, most of it finding
// the zone's period again. Here the periods between the zone's transitions
// are read once from the zone file the C library reads, and the UTC offset of
// each period is taken from localtime_r the first time a stamp falls in it
// (and checked against the file), so a directory costs one localtime_r call
// for each period its dates fall in. Where the periods cannot be known -- a
// zone given as rules in TZ, a zone file with leap seconds, stamps after the
// last transition of a zone that still changes by rule -- each stamp goes to
// localtime_r.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace luma::dos {

class LocalTimeZone {
  public:
    // The zone of TZ as it is now (tzset called, the zone file read).
    static LocalTimeZone FromEnvironment();

    // A zone from the bytes of a TZif file (version 2 or later); without
    // them, or when they do not parse, every stamp goes to localtime_r.
    explicit LocalTimeZone(std::string_view tzif = {});

    // The stamp in local time, packed and clamped as PackDateTime does.
    std::uint32_t Pack(std::time_t time);

    // Whether the zone's periods were taken from the file (else every stamp
    // goes to localtime_r).
    bool KnowsPeriods() const { return usable_; }

  private:
    std::vector<std::int64_t> transitions_;
    std::vector<std::int32_t> fileOffsets_; // of each period, as the file gives it
    std::vector<std::int64_t> offsets_;     // of each period, from localtime_r once seen
    bool usable_ = false;
    bool lastPeriodChanges_ = true; // after the last transition the footer's rules apply
};

// The host's zone, loaded the first time a date is converted: a listing that
// shows no date and does not sort on one never reads the zone file.
class ZoneSource {
  public:
    using Loader = std::function<LocalTimeZone()>;
    // TZ's zone (LocalTimeZone::FromEnvironment) when no loader is given.
    explicit ZoneSource(Loader load = LocalTimeZone::FromEnvironment) : load_(std::move(load)) {}

    LocalTimeZone& Zone() {
        if (!zone_) zone_.emplace(load_());
        return *zone_;
    }
    bool Loaded() const { return zone_.has_value(); }

  private:
    Loader load_;
    std::optional<LocalTimeZone> zone_;
};

} // namespace luma::dos
