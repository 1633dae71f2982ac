#pragma once

#include <cstddef>
#include <cstdint>

struct wl_buffer;
struct wl_shm;

namespace tintaro::wayland {

// One wl_buffer in shared memory of our own (memfd), mapped for reading and writing.
class ShmBuffer {
public:
    // A buffer of height rows of stride bytes in a wl_shm format; null data() when it cannot be
    // made (no memory, a size out of range).
    ShmBuffer(wl_shm* shm, int width, int height, int stride, std::uint32_t format);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    bool isValid() const { return m_buffer != nullptr; }
    wl_buffer* buffer() const { return m_buffer; }
    unsigned char* data() const { return static_cast<unsigned char*>(m_data); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    std::uint32_t format() const { return m_format; }

private:
    wl_buffer* m_buffer = nullptr;
    void* m_data = nullptr;
    std::size_t m_size = 0;
    int m_width, m_height, m_stride;
    std::uint32_t m_format;
};

} // namespace tintaro::wayland
