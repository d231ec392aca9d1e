/*
 * Decodes an HTTP body as it arrives by giving each content coding its own Stream subclass: a
 * pass-through, a zlib-based one for gzip and deflate, and one for Brotli. ContentDecoder owns one
 * Stream, chosen at construction. decode cuts its input into slices and hands each to the stream's
 * take, storing the result in the stream's failure field; once that field is not Ok, all further
 * input is ignored. Every stream writes through the base append, which enforces the shared output
 * cap, and finish asks the stream whether the body stopped at the end of a content.
 */
#include "platform/net/ContentDecoder.h"

#include <QList>

#include <brotli/decode.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <utility>

namespace pellwick {

namespace {

using Status = ContentDecoder::Status;

// Each inflate or decompress call writes at most this many bytes into a stack buffer; a body that
// expands further takes several turns of the loop.
constexpr size_t kChunk = 16 * 1024;
// zlib counts its input in 32 bits: longer parts go in slices.
constexpr qsizetype kMaxSlice = qsizetype(1) << 30;

} // namespace

// decode and finish read and write failure directly, so a slice that fails stays failed for every
// later call.
struct ContentDecoder::Stream {
    explicit Stream(qint64 maxOutput)
        : maxOutput(maxOutput) {}
    virtual ~Stream() = default;

    // Takes one slice of the body; the base class keeps the count and the failure.
    virtual Status take(QByteArrayView input, QByteArray& output) = 0;
    // Whether the body so far is a whole content.
    virtual bool whole() const = 0;

    // The test is written as size > maxOutput - produced rather than produced + size > maxOutput
    // so it cannot overflow. For example, with maxOutput 100 and produced 90, a 16-byte chunk
    // gives 16 > 10, so TooLarge is returned and nothing of that chunk is appended; the output
    // ends at the last chunk that fit.
    Status append(const char* bytes, qint64 size, QByteArray& output) {
        if (size > maxOutput - produced)
            return Status::TooLarge;
        output.append(bytes, qsizetype(size));
        produced += size;
        return Status::Ok;
    }

    const qint64 maxOutput;
    qint64 produced = 0;
    Status failure = Status::Ok;
};

namespace {

class IdentityStream final : public ContentDecoder::Stream {
public:
    using Stream::Stream;
    Status take(QByteArrayView input, QByteArray& output) override {
        return append(input.data(), input.size(), output);
    }
    bool whole() const override { return true; }
};

// gzip and deflate through zlib, which checks the trailers: the CRC-32 and length of a gzip
// member, the Adler-32 of a zlib stream.
class ZlibStream final : public ContentDecoder::Stream {
public:
    ZlibStream(bool gzip, qint64 maxOutput)
        : Stream(maxOutput)
        , gzip_(gzip) {}
    ~ZlibStream() override {
        if (initialised_)
            inflateEnd(&z_);
    }

    Status take(QByteArrayView input, QByteArray& output) override {
        if (!initialised_) {
            // A deflate body is a zlib stream, or, from some servers, bare deflate data: the
            // first two bytes tell.
            head_.append(input.data(), input.size());
            // A deflate body collects bytes in head_ until two are present; gzip starts at once,
            // even on an empty slice.
            if (!gzip_ && head_.size() < 2)
                return Status::Ok;
            if (inflateInit2(&z_, windowBits()) != Z_OK)
                return Status::Damaged;
            initialised_ = true;
            // head_ is emptied here, so after initialisation whole() goes by ended_ alone.
            const QByteArray head = std::exchange(head_, {});
            return inflateAll(head, output);
        }
        return inflateAll(input, output);
    }

    // Before initialisation, only a body with no bytes at all counts as whole; a lone deflate byte
    // does not.
    bool whole() const override { return initialised_ ? ended_ : head_.isEmpty(); }

private:
    // 16 + MAX_WBITS makes zlib expect a gzip header, MAX_WBITS a zlib wrapper, and -MAX_WBITS raw
    // deflate. The wrapper test requires method 8, a window field of at most 7, and CMF*256+FLG
    // divisible by 31; for example, 0x78 0x9C gives 30876 = 31 × 996, so it counts as a zlib
    // stream.
    int windowBits() const {
        if (gzip_)
            return 16 + MAX_WBITS;
        const auto cmf = uchar(head_[0]), flg = uchar(head_[1]);
        const bool zlibHeader =
            (cmf & 0x0f) == Z_DEFLATED && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
        return zlibHeader ? MAX_WBITS : -MAX_WBITS;
    }

    Status inflateAll(QByteArrayView input, QByteArray& output) {
        // zlib's next_in is not const; inflate only reads through it.
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        z_.avail_in = uInt(input.size());
        std::array<Bytef, kChunk> buffer;
        for (;;) {
            // After a stream end, an empty remainder is fine, leftover gzip bytes start the next
            // member, and anything else is Damaged.
            if (ended_) {
                if (z_.avail_in == 0)
                    return Status::Ok;
                // Only another gzip member may follow the end.
                if (!gzip_ || inflateReset(&z_) != Z_OK)
                    return Status::Damaged;
                ended_ = false;
            }
            z_.next_out = buffer.data();
            z_.avail_out = uInt(buffer.size());
            // Kept so that a call which neither consumed input nor produced output can be
            // recognised below and end the loop.
            const uInt before = z_.avail_in;
            const int result = inflate(&z_, Z_NO_FLUSH);
            const size_t made = buffer.size() - z_.avail_out;
            if (const Status s =
                    append(reinterpret_cast<const char*>(buffer.data()), qint64(made), output);
                s != Status::Ok)
                return s;
            if (result == Z_STREAM_END) {
                ended_ = true;
                continue;
            }
            // Z_BUF_ERROR only means no progress was possible this turn; any other code besides
            // Z_OK, such as a data or dictionary error, is Damaged.
            if (result != Z_OK && result != Z_BUF_ERROR)
                return Status::Damaged;
            // Everything taken and nothing held back: the rest comes with more input.
            if (z_.avail_out != 0 && (z_.avail_in == 0 || (made == 0 && z_.avail_in == before)))
                return Status::Ok;
        }
    }

    const bool gzip_;
    z_stream z_{};
    bool initialised_ = false;
    bool ended_ = false;
    QByteArray head_;
};

class BrotliStream final : public ContentDecoder::Stream {
public:
    explicit BrotliStream(qint64 maxOutput)
        : Stream(maxOutput)
        , state_(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)) {}
    ~BrotliStream() override { BrotliDecoderDestroyInstance(state_); }

    Status take(QByteArrayView input, QByteArray& output) override {
        // Creating the Brotli instance can fail and return null; every take then reports Damaged.
        if (!state_)
            return Status::Damaged;
        // Recorded so that an empty body counts as whole while a body cut off mid-stream does not.
        sawInput_ = sawInput_ || !input.isEmpty();
        size_t availableIn = size_t(input.size());
        auto nextIn = reinterpret_cast<const uint8_t*>(input.data());
        std::array<uint8_t, kChunk> buffer;
        for (;;) {
            // After SUCCESS, the switch breaks back to here: no remaining input is Ok, while any
            // trailing bytes are Damaged.
            if (ended_)
                return availableIn == 0 ? Status::Ok : Status::Damaged;
            size_t availableOut = buffer.size();
            uint8_t* nextOut = buffer.data();
            const BrotliDecoderResult result = BrotliDecoderDecompressStream(
                state_, &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
            if (const Status s = append(reinterpret_cast<const char*>(buffer.data()),
                                        qint64(buffer.size() - availableOut), output);
                s != Status::Ok)
                return s;
            switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                ended_ = true;
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                return Status::Ok;
            // The buffer filled up, so the loop runs again to drain the rest.
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                break;
            case BROTLI_DECODER_RESULT_ERROR:
                return Status::Damaged;
            }
        }
    }

    bool whole() const override { return ended_ || !sawInput_; }

private:
    BrotliDecoderState* state_;
    bool ended_ = false;
    bool sawInput_ = false;
};

} // namespace

// Names are trimmed and compared in lower case, and "identity" and empty parts are skipped. For
// example, "" and "identity" give Identity, "Identity, GZIP" gives Gzip, and "gzip, br", "gzip,
// gzip" or "compress" give nothing.
std::optional<ContentDecoder::Coding> ContentDecoder::codingOf(const QByteArray& contentEncoding) {
    static const std::pair<QByteArray, Coding> kNames[] = {
        {"gzip", Coding::Gzip},
        {"x-gzip", Coding::Gzip},
        {"deflate", Coding::Deflate},
        {"br", Coding::Brotli},
    };
    std::optional<Coding> coding;
    for (const QByteArray& part : contentEncoding.split(',')) {
        const QByteArray name = part.trimmed().toLower();
        if (name.isEmpty() || name == "identity")
            continue;
        const auto* known =
            std::find_if(std::begin(kNames), std::end(kNames),
                         [&name](const auto& entry) { return entry.first == name; });
        if (known == std::end(kNames) || coding)
            return std::nullopt; // unknown, or codings stacked on one another
        coding = known->second;
    }
    return coding.value_or(Coding::Identity);
}

QByteArray ContentDecoder::acceptEncoding() {
    return QByteArrayLiteral("gzip, deflate, br");
}

ContentDecoder::ContentDecoder(Coding coding, qint64 maxOutput) {
    switch (coding) {
    case Coding::Identity:
        stream_ = std::make_unique<IdentityStream>(maxOutput);
        break;
    case Coding::Gzip:
    case Coding::Deflate:
        stream_ = std::make_unique<ZlibStream>(coding == Coding::Gzip, maxOutput);
        break;
    case Coding::Brotli:
        stream_ = std::make_unique<BrotliStream>(maxOutput);
        break;
    }
}

ContentDecoder::~ContentDecoder() = default;

// Slices keep each take within zlib's 32-bit length; a 3 GiB part, for example, goes in as three 1
// GiB slices.
ContentDecoder::Status ContentDecoder::decode(QByteArrayView input, QByteArray& output) {
    while (stream_->failure == Status::Ok && !input.isEmpty()) {
        const qsizetype slice = std::min(input.size(), kMaxSlice);
        stream_->failure = stream_->take(input.first(slice), output);
        input = input.sliced(slice);
    }
    return stream_->failure;
}

// This only turns Ok into Damaged; an earlier failure such as TooLarge is returned unchanged.
ContentDecoder::Status ContentDecoder::finish() {
    if (stream_->failure == Status::Ok && !stream_->whole())
        stream_->failure = Status::Damaged;
    return stream_->failure;
}

} // namespace pellwick
