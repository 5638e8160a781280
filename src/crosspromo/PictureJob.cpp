/*
 * Checks one picture and leaves either its decoded pixels or an error text. Run takes the download
 * route when download is set, which also writes the cache file, and otherwise reads the file at
 * path. StartPictureJob chooses the thread, and m_done is the signal back to the caller.
 */
#include "crosspromo/PictureJob.h"

#include <new>
#include <system_error>
#include <thread>

#include "platform/Files.h"
#include "platform/Web.h"

namespace CrossPromo {

void PictureJob::Run() {
    try {
        if (download) {
            pixels = Platform::ImageCodec::Decode(download->Body(), limits, error);
            std::string png;
            if (pixels && !Platform::ImageCodec::EncodePng(*pixels, png, error)) pixels.reset();
            if (pixels && png.size() > maxFileBytes) {
                error = "picture of " + std::to_string(png.size()) + " bytes as PNG, over the cache's room of " +
                        std::to_string(maxFileBytes);
                pixels.reset();
            }
            if (pixels && !Platform::Files::Write(path, png, error)) {
                error = "could not write " + error;
                pixels.reset();
            }
            if (pixels) fileBytes = png.size();
        } else {
            Platform::FileRead read = Platform::Files::Read(path, limits.maxBytes);
            if (!read) {
                readFailed = read.status == Platform::ReadStatus::Failed;
                error = "could not read " + path + ": " + read.error;
            } else {
                pixels = Platform::ImageCodec::Decode(read.bytes, limits, error);
                if (pixels) fileBytes = read.bytes.size();
            }
        }
    } catch (const std::bad_alloc&) {
        pixels.reset();
        error = "out of memory";
    }
    if (!pixels && error.empty()) error = "picture refused";
    // This must stay the last write: paired with the acquire in Done, it makes the results above
    // visible to the thread that sees true.
    m_done.store(true, std::memory_order_release);
}

void StartPictureJob(std::shared_ptr<PictureJob> job) {
#ifndef __EMSCRIPTEN__
    try {
        // The lambda holds its own shared_ptr, so the job outlives a caller that lets go of it.
        std::thread([job] { job->Run(); }).detach();
        return;
    } catch (const std::system_error&) {
        // No thread to be had: below, on this one.
    }
#endif
    job->Run();
}

}  // namespace CrossPromo
