// The asset catalogue: loads text, bytes and pictures by asset path under the
// assets folder on worker threads, and completes each load on the frame thread.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/outside_work.h"

namespace Vandelorp::Engine {

class Texture;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The outcome of one load: the value when isOk, otherwise a message saying
// what went wrong (path rejected, not found, unreadable, not a picture).
template <class T>
struct AssetResult {
    std::string path;
    bool isOk = false;
    std::string error;
    T value{};
};
using TextAsset = AssetResult<std::string>;
using BytesAsset = AssetResult<std::vector<std::uint8_t>>;
// Pictures are decoded into SDL_PIXELFORMAT_RGBA32 (bytes R, G, B, A in memory).
using ImageAsset = AssetResult<SurfacePtr>;

// Asset paths are relative to the assets folder, with "/" between folders
// ("LevelsConfig/first-levels.json"). They come from configuration, so a path
// that is absolute, has a ".." part, a backslash or a NUL is refused (with an
// error result), never resolved.
//
// Threads: Load*Async, Poll, Cancel and the destructor belong to the frame
// thread. Callbacks run only inside Poll, on the frame thread, in the order
// their loads were asked for (a quick load waits for an earlier slow one), so
// what the game sees does not depend on thread timing. The synchronous loads
// may be called from any thread. Nothing throws; every failure is a result.
class AssetCatalogue {
    struct Job;
    template <class T>
    struct TypedJob;

public:
    static constexpr int DEFAULT_WORKERS = 2;
    // Larger pictures are refused before decoding (the largest wallpaper is 4 Mpx).
    static constexpr std::uint64_t MAX_IMAGE_PIXELS = 64ull * 1024 * 1024;
    // The largest asset file read (the biggest, a font, is under 1 MB).
    static constexpr std::size_t MAX_ASSET_FILE_BYTES = 32 * 1024 * 1024;

    template <class T>
    using Callback = std::function<void(AssetResult<T>)>;

    // A load that is running; dropping the handle does not cancel it.
    class Handle {
    public:
        Handle() = default;
        // The callback will never run (also when the load has already finished
        // but Poll has not delivered it yet).
        void Cancel();
        // Asked for and neither delivered nor cancelled.
        bool IsPending() const;

    private:
        friend class AssetCatalogue;
        explicit Handle(std::shared_ptr<Job> j) : job(std::move(j)) {}
        std::shared_ptr<Job> job;
    };

    // `outsideWork` (may be null) is told of every load while a worker has it
    // (asked for and not yet finished), so the headless clock can keep pace.
    explicit AssetCatalogue(std::filesystem::path assetsRoot, int workerCount = DEFAULT_WORKERS,
                            OutsideWork* outsideWork = nullptr);
    // Stops the workers (loads not started are dropped, their callbacks never
    // run) and joins them.
    ~AssetCatalogue();
    AssetCatalogue(const AssetCatalogue&) = delete;
    AssetCatalogue& operator=(const AssetCatalogue&) = delete;

    const std::filesystem::path& GetRoot() const { return root; }

    Handle LoadTextAsync(const std::string& path, Callback<std::string> callback);
    Handle LoadBytesAsync(const std::string& path, Callback<std::vector<std::uint8_t>> callback);
    Handle LoadImageAsync(const std::string& path, Callback<SurfacePtr> callback);

    // A picture (PNG or WebP) whose pixels are decoded only when first drawn
    // and given back when it has not been drawn for a while
    // (Texture::OnDemand); its file is read now for its size and checks. A
    // file whose header gives no size is decoded at once. Any thread.
    AssetResult<std::shared_ptr<Texture>> LoadPictureOnDemand(const std::string& path) const;

    // Synchronous loads for start-up paths and tools. A text's UTF-8 byte order mark is dropped.
    TextAsset LoadText(const std::string& path) const;
    BytesAsset LoadBytes(const std::string& path) const;
    ImageAsset LoadImage(const std::string& path) const;

    // Delivers every finished load asked for before this call, in order;
    // called once per frame by the engine loop.
    void Poll();
    // Nothing asked for is waiting to be delivered (cancelled loads do not count).
    bool IsIdle() const { return GetPendingCount() == 0; }
    std::size_t GetPendingCount() const;
    // Blocks until every pending load has finished on the workers, so that
    // the next Poll delivers them all (the headless loop and tests use it to
    // be independent of timing).
    void WaitForLoads();

    // Empty when path is a safe asset path, otherwise why it is refused.
    static std::string CheckAssetPath(const std::string& path);

private:
    template <class T>
    Handle Submit(const std::string& path, std::function<AssetResult<T>()> load, Callback<T> callback);
    void WorkerLoop();
    // Without worker threads: runs the waiting loads on this thread.
    void RunQueuedHere();

    std::filesystem::path root;
    OutsideWork* outsideWork = nullptr;
    std::vector<std::thread> workers;
    mutable std::mutex mutex;
    std::condition_variable workAvailable;
    std::condition_variable workDone;
    std::deque<std::shared_ptr<Job>> queue;     // waiting for a worker (guarded by mutex)
    bool isStopping = false;                    // guarded by mutex
    std::deque<std::shared_ptr<Job>> inFlight;  // asked for, not yet delivered (frame thread)
    std::uint64_t nextSequence = 0;
};

}  // namespace Vandelorp::Engine
