#include "platform/ui/PictureMemory.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace pellwick {

namespace {

struct Block {
    uchar* data;
    qsizetype bytes;
};

// Blocks waiting, by size. Never destroyed: a picture may go after the program's statics.
struct Waiting {
    std::mutex mutex;
    std::multimap<qsizetype, uchar*> blocks;
    qsizetype bytes = 0;
};

Waiting& waiting() {
    static Waiting* const all = new Waiting;
    return *all;
}

void giveBack(void* info) {
    const Block* block = static_cast<Block*>(info);
    Waiting& all = waiting();
    {
        std::lock_guard lock(all.mutex);
        if (all.bytes + block->bytes <= PictureMemory::kept) {
            all.blocks.emplace(block->bytes, block->data);
            all.bytes += block->bytes;
            delete block;
            return;
        }
    }
    std::free(block->data);
    delete block;
}

// A waiting block of at least `bytes` and not far larger, or fresh memory. Fresh memory comes
// zeroed from the system (transparent, as it is), and is said to be so.
Block take(qsizetype bytes, bool& zeroed) {
    Waiting& all = waiting();
    {
        std::lock_guard lock(all.mutex);
        const auto it = all.blocks.lower_bound(bytes);
        if (it != all.blocks.end() && it->first <= bytes + bytes / 4) {
            const Block block{it->second, it->first};
            all.bytes -= it->first;
            all.blocks.erase(it);
            zeroed = false;
            return block;
        }
    }
    zeroed = true;
    return {static_cast<uchar*>(std::calloc(std::size_t(bytes), 1)), bytes};
}

} // namespace

QImage PictureMemory::transparent(const QSize& size) {
    if (size.isEmpty())
        return {};
    const qsizetype stride = qsizetype(size.width()) * 4;
    bool zeroed = false;
    const Block block = take(stride * size.height(), zeroed);
    if (!block.data)
        return {};
    QImage picture(block.data, size.width(), size.height(), stride,
                   QImage::Format_ARGB32_Premultiplied, &giveBack, new Block(block));
    if (!zeroed)
        picture.fill(Qt::transparent);
    return picture;
}

qsizetype PictureMemory::waiting() {
    Waiting& all = pellwick::waiting();
    std::lock_guard lock(all.mutex);
    return all.bytes;
}

void PictureMemory::letGoOfWaiting() {
    std::multimap<qsizetype, uchar*> blocks;
    {
        Waiting& all = pellwick::waiting();
        std::lock_guard lock(all.mutex);
        blocks.swap(all.blocks);
        all.bytes = 0;
    }
    for (const auto& [bytes, data] : blocks)
        std::free(data);
}

} // namespace pellwick
