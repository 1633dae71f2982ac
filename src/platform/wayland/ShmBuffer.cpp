/*
 * Backs a wl_buffer with an anonymous memory file mapped into this process, so pixels written on
 * one side are seen on the other; a failed construction leaves both pointers null, which the
 * destructor accepts.
 */
#include "platform/wayland/ShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

#include <climits>

namespace tintaro::wayland {

ShmBuffer::ShmBuffer(wl_shm* shm, int width, int height, int stride, std::uint32_t format)
    : m_width(width), m_height(height), m_stride(stride), m_format(format) {
    // The pool's size travels as a signed 32-bit int, hence the INT_MAX bound: 1920 by 1080 with a
    // stride of 7680 needs 8294400 bytes and passes.
    if (!shm || width <= 0 || height <= 0 || stride < width * 4 ||
        std::size_t(stride) * std::size_t(height) > std::size_t(INT_MAX))
        return;
    const std::size_t size = std::size_t(stride) * std::size_t(height);
    const int fd = memfd_create("tintaro-shm", MFD_CLOEXEC);
    if (fd < 0)
        return;
    void* data = MAP_FAILED;
    // A new memfd is empty, so it must be given its length before the mapping is touched.
    if (ftruncate(fd, off_t(size)) == 0)
        data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(size));
    m_buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
    // The buffer keeps the pool's memory alive; the fd is sent at the next flush, duplicated.
    wl_shm_pool_destroy(pool);
    close(fd);
    m_data = data;
    m_size = size;
}

ShmBuffer::~ShmBuffer() {
    if (m_buffer)
        wl_buffer_destroy(m_buffer);
    if (m_data)
        munmap(m_data, m_size);
}

} // namespace tintaro::wayland
