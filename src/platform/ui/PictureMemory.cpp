#include "platform/ui/PictureMemory.h"

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace pellwick {

namespace {

constexpr qsizetype page = 4096;

struct Block {
    uchar* data;
    qsizetype bytes;
    bool warm; // from the warm stretch rather than the system's allocator
};

// Blocks waiting, by size, and the warm stretch. Never destroyed: a picture may go after the
// program's statics.
//
// Memory the program has never touched costs far more than drawing into it on its first touch
// (milliseconds a megabyte on a virtual machine, where each page is also made by the host), and
// a screen's first frame takes megabytes of it. So a thread of its own touches a stretch of
// address space ahead of need, and pictures that find no waiting block are cut from there. The
// thread writes only beyond what is handed out, and hands its memory over under the lock.
struct Waiting {
    std::mutex mutex;
    std::multimap<qsizetype, Block> blocks;
    qsizetype bytes = 0;

    uchar* stretch = nullptr; // address space reserved for warm memory
    qsizetype handedOut = 0;  // the stretch below this is handed out
    qsizetype warmed = 0;     // ... and below this touched
    std::condition_variable needsWarming;
    bool warmerStarted = false;

    void startWarmer();
    void warm();
};

Waiting& waiting() {
    static Waiting* const all = new Waiting;
    return *all;
}

#ifdef __linux__
constexpr qsizetype stretchBytes = qsizetype(1) << 30;

void Waiting::startWarmer() {
    void* memory = mmap(nullptr, std::size_t(stretchBytes), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    warmerStarted = true;
    if (memory == MAP_FAILED)
        return;
    stretch = static_cast<uchar*>(memory);
    std::thread([this] { warm(); }).detach();
}

void Waiting::warm() {
    constexpr qsizetype step = 256 * 1024;
    std::unique_lock lock(mutex);
    for (;;) {
        needsWarming.wait(lock, [this] {
            return warmed < handedOut + PictureMemory::warmAhead && warmed + step <= stretchBytes;
        });
        const qsizetype from = warmed;
        lock.unlock();
        // Nothing from here on is handed out until `warmed` passes it.
        for (qsizetype at = from; at < from + step; at += page)
            stretch[at] = 0;
        lock.lock();
        warmed = from + step;
    }
}
#else
void Waiting::startWarmer() {
    warmerStarted = true;
}
void Waiting::warm() {}
#endif

void release(const Block& block) {
#ifdef __linux__
    if (block.warm) { // its stretch is not handed out again: the pages go back
        madvise(block.data, std::size_t(block.bytes), MADV_DONTNEED);
        return;
    }
#endif
    std::free(block.data);
}

void giveBack(void* info) {
    const Block* block = static_cast<Block*>(info);
    Waiting& all = waiting();
    {
        std::lock_guard lock(all.mutex);
        if (all.bytes + block->bytes <= PictureMemory::kept) {
            all.blocks.emplace(block->bytes, *block);
            all.bytes += block->bytes;
            delete block;
            return;
        }
    }
    release(*block);
    delete block;
}

// A waiting block of at least `bytes` and not far larger, warm memory, or fresh memory. Warm
// and fresh memory come zeroed (transparent, as it is), and are said to be so.
Block take(qsizetype bytes, bool& zeroed) {
    Waiting& all = waiting();
    {
        std::lock_guard lock(all.mutex);
        const auto it = all.blocks.lower_bound(bytes);
        if (it != all.blocks.end() && it->first <= bytes + bytes / 4) {
            const Block block = it->second;
            all.bytes -= it->first;
            all.blocks.erase(it);
            zeroed = false;
            return block;
        }
        if (!all.warmerStarted)
            all.startWarmer();
        // Whole pages, so that a block given back gives its pages back alone; a small picture
        // takes a few pages, cheap enough fresh.
        const qsizetype rounded = (bytes + page - 1) / page * page;
        if (bytes >= PictureMemory::warmFrom && all.warmed - all.handedOut >= rounded) {
            const Block block{all.stretch + all.handedOut, rounded, true};
            all.handedOut += rounded;
            all.needsWarming.notify_one();
            zeroed = true;
            return block;
        }
    }
    zeroed = true;
    return {static_cast<uchar*>(std::calloc(std::size_t(bytes), 1)), bytes, false};
}

// A picture of `size` pixels in `format` (32 bits a pixel) on memory of the pool; `zeroed` tells
// whether the memory came all zeroes.
QImage picture(const QSize& size, QImage::Format format, bool& zeroed) {
    if (size.isEmpty())
        return {};
    const qsizetype stride = qsizetype(size.width()) * 4;
    const Block block = take(stride * size.height(), zeroed);
    if (!block.data)
        return {};
    return QImage(block.data, size.width(), size.height(), stride, format, &giveBack,
                  new Block(block));
}

} // namespace

QImage PictureMemory::transparent(const QSize& size) {
    bool zeroed = false;
    QImage transparent = picture(size, QImage::Format_ARGB32_Premultiplied, zeroed);
    if (!zeroed && !transparent.isNull())
        transparent.fill(Qt::transparent);
    return transparent;
}

QImage PictureMemory::opaque(const QSize& size) {
    bool zeroed = false;
    return picture(size, QImage::Format_RGB32, zeroed);
}

qsizetype PictureMemory::waiting() {
    Waiting& all = pellwick::waiting();
    std::lock_guard lock(all.mutex);
    return all.bytes;
}

qsizetype PictureMemory::warmWaiting() {
    Waiting& all = pellwick::waiting();
    std::lock_guard lock(all.mutex);
    return all.warmed - all.handedOut;
}

void PictureMemory::letGoOfWaiting() {
    std::multimap<qsizetype, Block> blocks;
    {
        Waiting& all = pellwick::waiting();
        std::lock_guard lock(all.mutex);
        blocks.swap(all.blocks);
        all.bytes = 0;
    }
    for (const auto& [bytes, block] : blocks)
        release(block);
}

} // namespace pellwick
