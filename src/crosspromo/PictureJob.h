// One catalogue picture checked off the frame: downloaded bytes decoded, encoded as
// PNG and written to the cache, or a cached file read back and decoded. Either way
// the bytes pass ImageCodec's checks before anything is decoded.
//
// A job runs on a thread of its own that shares the job with the caller and touches
// nothing else (no log, no world), so the caller may stop waiting, or quit, at any
// moment: the thread ends alone and frees what it holds.
//
//     auto job = std::make_shared<PictureJob>();
//     job->path = cachePath;  job->download = request;  job->maxFileBytes = budget;
//     StartPictureJob(job);
//     ... each frame: if (job->Done()) use job->pixels or job->error
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/ImageCodec.h"

namespace Platform {
class WebRequest;
}

namespace CrossPromo {

struct PictureJob {
    // In: set before the start, never changed after.
    std::shared_ptr<const Platform::WebRequest> download;  // done and ok; null: check the cached file
    std::string path;                                      // the cached file
    size_t maxFileBytes = 0;                               // what a written PNG may take
    Platform::ImageCodec::Limits limits;

    // Out: read only once Done().
    Platform::ImageCodec::SurfacePtr pixels;
    size_t fileBytes = 0;  // the cached file's size
    std::string error;     // empty on success
    bool readFailed = false;  // the cached file could not be read (an I/O error, not its bytes)

    bool Done() const { return m_done.load(std::memory_order_acquire); }
    // The work itself, on whatever thread calls it.
    void Run();

private:
    std::atomic<bool> m_done{false};
};

// Runs the job on a thread of its own; where no thread can start, here and now.
void StartPictureJob(std::shared_ptr<PictureJob> job);

}  // namespace CrossPromo
