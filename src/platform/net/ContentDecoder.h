#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

namespace pellwick {

/// Undoes the content coding of an HTTP body as it arrives: "gzip" (one member or several in a
/// row), "deflate" (with its zlib wrapper, or without as some servers send it) and "br". Strict
/// where a cut-short body would otherwise pass for a whole one: the body is whole only when its
/// stream has ended, with the gzip trailer's checksum and length checked, and nothing but a
/// further gzip member may follow the end.
class ContentDecoder {
public:
    enum class Coding { Identity, Gzip, Deflate, Brotli };
    enum class Status { Ok, Damaged, TooLarge };

    /// The coding a Content-Encoding header names (absent or "identity": none); nothing for a
    /// coding we do not decode, or for more than one.
    static std::optional<Coding> codingOf(const QByteArray& contentEncoding);
    /// What a request offers in its Accept-Encoding header: the codings decoded here.
    static QByteArray acceptEncoding();

    /// A decoder whose output stops at `maxOutput` bytes (decompression bombs).
    ContentDecoder(Coding coding, qint64 maxOutput);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    /// Decodes the next part of the body and appends it to `output`. After anything but `Ok`,
    /// the decoder takes nothing more.
    Status decode(QByteArrayView input, QByteArray& output);
    /// At the end of the body: `Ok` when the stream ended where it should (an empty body is an
    /// empty content), `Damaged` when it was cut short.
    Status finish();

    struct Stream; // one coding's own state

private:
    std::unique_ptr<Stream> stream_;
};

} // namespace pellwick
