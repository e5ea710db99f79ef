// Bytes in and out of a packet. The writer appends fixed-width little-endian numbers; the
// reader never reads past its end: a read beyond it gives zero and marks the reader bad,
// so a decoder reads every field first and checks once at the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace net {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void u64(std::uint64_t v) { put(v, 8); }
    // A short text: one length byte, then the bytes (the caller keeps it under 256).
    void text(const std::string& s) {
        u8(static_cast<std::uint8_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }

private:
    void put(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t>& out_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint8_t u8() { return static_cast<std::uint8_t>(get(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(get(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(get(4)); }
    std::uint64_t u64() { return get(8); }
    std::string text() {
        std::size_t n = u8();
        if (!ok_ || data_.size() - pos_ < n) return fail(), std::string{};
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    void fail() { ok_ = false; }
    bool ok() const { return ok_; }
    // Every byte read and nothing read beyond the end: trailing bytes make a packet bad too.
    bool finished() const { return ok_ && pos_ == data_.size(); }
    std::size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }

private:
    std::uint64_t get(int bytes) {
        if (!ok_ || data_.size() - pos_ < std::size_t(bytes)) return fail(), 0;
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= std::uint64_t(data_[pos_ + i]) << (8 * i);
        pos_ += bytes;
        return v;
    }
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace net
