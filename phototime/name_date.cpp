#include "phototime/name_date.h"

#include <string>

namespace {

constexpr int kEarliestYear = 1900, kLatestYear = 2199;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a name from left to right; a failed match leaves the position where it was.
class TNameScanner {
  public:
    explicit TNameScanner(std::string_view text) : text_(text) {}

    std::size_t At() const { return at_; }
    void MoveTo(std::size_t at) { at_ = at; }
    bool AtEnd() const { return at_ >= text_.size(); }

    // How many digits follow.
    std::size_t DigitRun() const {
        std::size_t end = at_;
        while (end < text_.size() && IsDigit(text_[end]))
            ++end;
        return end - at_;
    }

    int Number(std::size_t digits) {
        int value = 0;
        for (std::size_t i = 0; i < digits; ++i)
            value = value * 10 + (text_[at_++] - '0');
        return value;
    }

    // The next character when it is one of set; 0 otherwise.
    char TakeOneOf(std::string_view set) {
        if (AtEnd() || set.find(text_[at_]) == std::string_view::npos)
            return 0;
        return text_[at_++];
    }

    bool TakeWord(std::string_view word) {  // ASCII, in any case
        if (text_.size() - at_ < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if ((text_[at_ + i] | 0x20) != (word[i] | 0x20))
                return false;
        at_ += word.size();
        return true;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The time after a date, when one follows; fills hour, minute, second and the fraction.
bool ReadCompactTime(TNameScanner& scan, TTakenMoment& moment) {
    const std::size_t run = scan.DigitRun();
    if (run != 6 && run != 9)
        return false;
    moment.hour = scan.Number(2);
    moment.minute = scan.Number(2);
    moment.second = scan.Number(2);
    if (run == 9)
        moment.fraction100ns = static_cast<std::uint32_t>(scan.Number(3)) * 10'000;
    return true;
}

bool ReadPartedTime(TNameScanner& scan, TTakenMoment& moment) {
    const std::size_t start = scan.At();
    const std::size_t hourDigits = scan.DigitRun();
    if (hourDigits == 1 || hourDigits == 2) {
        moment.hour = scan.Number(hourDigits);
        const char separator = scan.TakeOneOf(".-:_");
        if (separator && scan.DigitRun() == 2) {
            moment.minute = scan.Number(2);
            if (scan.TakeOneOf(std::string_view(&separator, 1)) && scan.DigitRun() == 2) {
                moment.second = scan.Number(2);
                // A 12-hour clock (macOS names its screenshots so), after a blank, a narrow
                // no-break space (U+202F) or nothing.
                const std::size_t beforeClock = scan.At();
                if (!scan.TakeOneOf(" "))
                    scan.TakeWord("\xE2\x80\xAF");
                const bool pm = scan.TakeWord("PM");
                if (pm || scan.TakeWord("AM")) {
                    if (moment.hour < 1 || moment.hour > 12)
                        moment.hour = 24;  // no hour of a 12-hour clock: a time that fails
                    else
                        moment.hour = moment.hour % 12 + (pm ? 12 : 0);
                } else {
                    scan.MoveTo(beforeClock);
                }
                return true;
            }
        }
    }
    scan.MoveTo(start);
    return ReadCompactTime(scan, moment);
}

void ClearTime(TTakenMoment& moment) {
    moment.hour = moment.minute = moment.second = 0;
    moment.fraction100ns = 0;
}

// The date at the scanner, in one of the forms, with its time when one follows.
bool ReadDateForm(TNameScanner& scan, TTakenMoment& moment) {
    const std::size_t run = scan.DigitRun();
    if (run == 4) {
        moment.year = scan.Number(4);
        const char separator = scan.TakeOneOf("-_.");
        if (!separator || scan.DigitRun() != 2)
            return false;
        moment.month = scan.Number(2);
        if (!scan.TakeOneOf(std::string_view(&separator, 1)) || scan.DigitRun() != 2)
            return false;
        moment.day = scan.Number(2);
        const std::size_t afterDate = scan.At();
        if ((scan.TakeWord(" at ") || scan.TakeOneOf(" _-T")) && ReadPartedTime(scan, moment))
            return true;
        scan.MoveTo(afterDate);
        ClearTime(moment);  // what a time that did not match left there
        return true;
    }
    if (run == 8 || run == 14 || run == 17) {
        moment.year = scan.Number(4);
        moment.month = scan.Number(2);
        moment.day = scan.Number(2);
        if (run > 8)
            return ReadCompactTime(scan, moment);
        const std::size_t afterDate = scan.At();
        if (scan.TakeOneOf("_- T") && ReadCompactTime(scan, moment))
            return true;
        scan.MoveTo(afterDate);
        ClearTime(moment);  // what a time that did not match left there
        return true;
    }
    return false;
}

}  // namespace

TTakenMoment DateInFileName(std::string_view name) {
    if (const std::size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    bool sawBadDate = false;
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (!IsDigit(name[at]) || (at > 0 && IsDigit(name[at - 1])))
            continue;
        TNameScanner scan(name);
        scan.MoveTo(at);
        TTakenMoment moment;
        if (!ReadDateForm(scan, moment) || (!scan.AtEnd() && IsDigit(name[scan.At()])))
            continue;
        if (moment.year < kEarliestYear || moment.year > kLatestYear)
            continue;  // a serial number, not a date
        if (IsRealCalendarMoment(moment.year, moment.month, moment.day, moment.hour, moment.minute,
                                 moment.second))
            return moment;
        sawBadDate = true;
    }
    throw ETakenMomentError(std::string(sawBadDate ? kBadNameDate : kNoNameDate));
}
