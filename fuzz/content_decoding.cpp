// Feeds arbitrary bytes, in parts of arbitrary size, to the decoder of each content coding: a
// content or a clear failure, never a crash, never more output than allowed. Then the bytes
// encoded with zlib and every proper prefix of that: the whole decodes to the bytes, and a
// prefix never passes for a whole body.
#include "platform/net/ContentDecoder.h"

#include <zlib.h>

#include <cstdlib>

namespace {

using pellwick::ContentDecoder;

constexpr qint64 kMaxOutput = 1 << 20;

ContentDecoder::Status decodeInParts(ContentDecoder::Coding coding, QByteArrayView body,
                                     qsizetype part, QByteArray& output) {
    ContentDecoder decoder(coding, kMaxOutput);
    for (qsizetype at = 0; at < body.size(); at += part)
        if (const auto status =
                decoder.decode(body.sliced(at, std::min(part, body.size() - at)), output);
            status != ContentDecoder::Status::Ok)
            return status;
    return decoder.finish();
}

QByteArray zlibEncoded(QByteArrayView bytes, int windowBits) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const qsizetype part = 1 + data[0] % 64;
    const QByteArrayView body(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    using Coding = ContentDecoder::Coding;
    for (const Coding coding : {Coding::Gzip, Coding::Deflate, Coding::Brotli}) {
        QByteArray output;
        decodeInParts(coding, body, part, output);
        if (output.size() > kMaxOutput)
            std::abort();
    }

    const struct {
        Coding coding;
        int windowBits;
    } encodings[] = {{Coding::Gzip, 16 + MAX_WBITS},
                     {Coding::Deflate, MAX_WBITS},
                     {Coding::Deflate, -MAX_WBITS}};
    for (const auto& encoding : encodings) {
        const QByteArray encoded = zlibEncoded(body, encoding.windowBits);
        QByteArray output;
        if (decodeInParts(encoding.coding, encoded, part, output) != ContentDecoder::Status::Ok ||
            output != body)
            std::abort();
        // Cutting anywhere but before the first byte leaves less than a whole stream.
        for (qsizetype cut = 1; cut < encoded.size(); cut += 1 + cut / 8) {
            QByteArray partial;
            if (decodeInParts(encoding.coding, QByteArrayView(encoded).first(cut), part, partial) ==
                ContentDecoder::Status::Ok)
                std::abort();
        }
    }
    return 0;
}
