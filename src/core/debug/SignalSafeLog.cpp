/*
 * Builds the heading of a crash entry in a buffer on the stack and writes it straight to a
 * descriptor, followed by the stack frames. prepare() has to run beforehand in ordinary code,
 * since it does the time zone lookup that a signal handler must not do. The descriptor and offset
 * are atomics because a handler can read them at any moment.
 */
#include "core/debug/SignalSafeLog.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <execinfo.h>
#include <unistd.h>

namespace {

std::atomic<int> logDescriptor{-1};
std::atomic<long> utcOffsetSeconds{0};

// A fixed buffer filled piece by piece; text that does not fit is cut.
struct LineBuffer {
    char text[512];
    size_t length = 0;

    void add(const char* s) {
        while (*s && length < sizeof text)
            text[length++] = *s++;
    }
    // Digits are collected lowest first, padded with zeros to width, then copied out in reverse: 7
    // with width 2 becomes "07". A minus sign is not counted in width.
    void addNumber(long long value, int width = 0) {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        // Negating as unsigned also works for the smallest long long, whose positive value does
        // not fit the signed type.
        unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest && count < 24);
        while (count < width && count < 24)
            digits[count++] = '0';
        if (negative && length < sizeof text)
            text[length++] = '-';
        while (count && length < sizeof text)
            text[length++] = digits[--count];
    }
};

void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // An interrupted write is retried and a short one continues with the rest; other failures
        // give up, so a handler cannot loop here on a dead descriptor.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<size_t>(written);
    }
}

// "yyyy-MM-dd HH:mm:ss.zzz name[pid:tid] ", like the lines of the ordinary log function. Local time
// cannot be looked up here, so the offset noted at installation is used.
void addPrefix(LineBuffer& line) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long local = static_cast<long long>(now.tv_sec) + utcOffsetSeconds.load();
    long long days = local / 86400;
    long long seconds = local % 86400;
    // Division truncates towards zero, so a time before 1970 needs a borrow: -1 becomes day -1,
    // second 86399.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Days since 1970-01-01 to a civil date.
    const long long z = days + 719468;
    // Years are counted from 1 March, which puts the leap day last. Day 0 gives z 719468, era 4,
    // year of era 369, day of year 306 and shifted month 10, hence 1 January 1970.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const long long month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February belong to the March-based year before, so they add one.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    line.addNumber(year, 4);
    line.add("-");
    line.addNumber(month, 2);
    line.add("-");
    line.addNumber(day, 2);
    line.add(" ");
    line.addNumber(seconds / 3600, 2);
    line.add(":");
    line.addNumber(seconds / 60 % 60, 2);
    line.add(":");
    line.addNumber(seconds % 60, 2);
    line.add(".");
    line.addNumber(now.tv_nsec / 1000000, 3);
    line.add(" ");
    line.add(program_invocation_short_name);
    line.add("[");
    line.addNumber(::getpid());
    line.add(":");
    line.addNumber(::gettid());
    line.add("] ");
}

} // namespace

namespace SignalSafeLog {

void prepare(int fd) {
    // The offset is fixed here; a later daylight saving change shows only after another prepare().
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local))
        utcOffsetSeconds = local.tm_gmtoff;
    logDescriptor = fd;
}

void writeSignalEntry(int signalNumber) {
    const int fd = logDescriptor.load();
    if (fd < 0)
        return;
    LineBuffer line;
    addPrefix(line);
    line.add("Unhandled Crash: Signal ");
    line.addNumber(signalNumber);
    line.add(" was raised.\n");
    addPrefix(line);
    line.add("Stack Trace: \n");
    // Both heading lines leave in one buffer, ahead of the frames.
    writeAll(fd, line.text, line.length);

    void* frames[128];
    // backtrace_symbols_fd() writes directly to the descriptor, whereas backtrace_symbols() would
    // allocate.
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);
}

} // namespace SignalSafeLog
