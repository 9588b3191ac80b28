#include "platform/dbserver/WriteQueue.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <linux/futex.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace dbserver {

namespace {

constexpr std::size_t kPage = 4096;
constexpr off_t kGuard = 0;                            // the byte locked while the counters change
constexpr off_t kPlaces = off_t(1) << 32;              // + a ticket: locked by the ticket's holder
constexpr auto kLook = std::chrono::milliseconds(100); // a waiter looks for gone tickets this often

static_assert(sizeof(off_t) == 8);

bool lockByte(int fd, int command, short type, off_t at)
{
    struct flock l = {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = at;
    l.l_len = 1;
    while (::fcntl(fd, command, &l) != 0)
        if (errno != EINTR) return false;
    return true;
}

// Another open file holds the byte: its ticket is still held. A look that fails counts as held.
bool heldByAnother(int fd, off_t at)
{
    struct flock l = {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = at;
    l.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &l) != 0) return true;
    return l.l_type != F_UNLCK;
}

std::uint32_t bitOf(std::uint32_t ticket)
{
    return 1u << (ticket % 32);
}

class Guard
{
public:
    explicit Guard(int fd) : fd_(fd) { lockByte(fd_, F_OFD_SETLKW, F_WRLCK, kGuard); }
    ~Guard() { lockByte(fd_, F_OFD_SETLK, F_UNLCK, kGuard); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    int fd_;
};

} // namespace

WriteQueue::WriteQueue(std::string dataPath) : path_(std::move(dataPath))
{
}

WriteQueue::~WriteQueue()
{
    leave();
    if (words_) ::munmap(words_, kPage);
    if (fd_ >= 0) ::close(fd_);
}

bool WriteQueue::open()
{
    if (words_) return true;
    if (unusable_) return false;
    unusable_ = true;
    // made with the data's file's permissions whatever the umask, as SQLite makes its log, so that
    // whoever may write the one may write the other
    const std::string name = path_ + "-queue";
    fd_ = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT) {
        struct stat data = {};
        const mode_t mode = ::stat(path_.c_str(), &data) == 0 ? (data.st_mode & 0777) : 0644;
        fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
        if (fd_ >= 0) (void)::fchmod(fd_, mode);
    }
    if (fd_ < 0) return false;
    {
        Guard g(fd_);
        struct stat st = {};
        if (::fstat(fd_, &st) != 0 || (st.st_size < off_t(kPage) && ::ftruncate(fd_, kPage) != 0))
            return false;
    }
    void* map = ::mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (map == MAP_FAILED) return false;
    words_ = static_cast<std::uint32_t*>(map);
    unusable_ = false;
    return true;
}

// Under the guard: the turn passes over the tickets that are gone, and their next is woken.
void WriteQueue::passGone()
{
    std::atomic_ref<std::uint32_t> next(words_[0]), turn(words_[1]);
    const std::uint32_t last = next.load(), was = turn.load();
    std::uint32_t t = was;
    while (t != last && !(held_ && t == ticket_) && !heldByAnother(fd_, kPlaces + t))
        ++t;
    if (t == was) return;
    turn.store(t);
    ::syscall(SYS_futex, &words_[1], FUTEX_WAKE_BITSET, INT_MAX, nullptr, nullptr, bitOf(t));
}

// Under the guard.
void WriteQueue::takeTicket()
{
    std::atomic_ref<std::uint32_t> next(words_[0]);
    ticket_ = next.load();
    next.store(ticket_ + 1);
    // a byte that cannot be locked leaves the ticket free, which the turn then passes over
    held_ = lockByte(fd_, F_OFD_SETLK, F_WRLCK, kPlaces + ticket_);
}

bool WriteQueue::wait(std::chrono::steady_clock::time_point deadline, const std::function<void()>& meanwhile)
{
    if (held_) return true;
    if (!open()) return false;
    {
        Guard g(fd_);
        takeTicket();
        if (!held_) return false;
        passGone();
    }
    std::atomic_ref<std::uint32_t> turn(words_[1]);
    for (;;) {
        const std::uint32_t now = turn.load();
        if (now == ticket_) return true;
        const auto clock = std::chrono::steady_clock::now();
        if (clock >= deadline) {
            leave();
            return false;
        }
        // steady_clock is CLOCK_MONOTONIC, the clock of the futex's deadline
        const auto until = std::min(deadline, clock + kLook).time_since_epoch();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(until);
        timespec at = {};
        at.tv_sec = time_t(seconds.count());
        at.tv_nsec = long(std::chrono::duration_cast<std::chrono::nanoseconds>(until - seconds).count());
        const long rc =
            ::syscall(SYS_futex, &words_[1], FUTEX_WAIT_BITSET, now, &at, nullptr, bitOf(ticket_));
        if (meanwhile) meanwhile();
        if (rc != 0 && errno == ETIMEDOUT) {
            Guard g(fd_);
            passGone();
        }
    }
}

bool WriteQueue::tryNow()
{
    if (held_) return true;
    if (!open()) return false;
    Guard g(fd_);
    passGone();
    if (std::atomic_ref<std::uint32_t>(words_[0]).load() != std::atomic_ref<std::uint32_t>(words_[1]).load())
        return false;
    takeTicket();
    return held_;
}

void WriteQueue::leave()
{
    if (!held_) return;
    Guard g(fd_);
    lockByte(fd_, F_OFD_SETLK, F_UNLCK, kPlaces + ticket_);
    held_ = false;
    passGone();
}

} // namespace dbserver
