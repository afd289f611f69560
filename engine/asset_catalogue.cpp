// The asset catalogue: loads text, bytes and pictures by asset path under the
// assets folder on worker threads, and completes each load on the frame thread.
#include "engine/asset_catalogue.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/file_access.h"
#include "engine/texture.h"
#include "engine/worker_threads.h"

namespace Vandelorp::Engine {

// One load. The worker writes the result; the frame thread reads it only after
// seeing isFinished under the catalogue's mutex. The callback is touched only
// on the frame thread, so whatever it holds is also released there.
struct AssetCatalogue::Job {
    virtual ~Job() = default;
    virtual void Run() = 0;           // on a worker
    virtual void Deliver() = 0;       // on the frame thread
    virtual void DropCallback() = 0;  // on the frame thread
    std::uint64_t sequence = 0;
    std::atomic<bool> isCancelled = false;
    bool isFinished = false;   // guarded by the catalogue's mutex
    bool isDelivered = false;  // frame thread
    // Held from the request until a worker has finished (or skipped) the
    // load; set before the job is queued, then touched only by that worker.
    OutsideWork::Token work;
};

template <class T>
struct AssetCatalogue::TypedJob : Job {
    std::function<AssetResult<T>()> load;
    Callback<T> callback;
    AssetResult<T> result;

    void Run() override { result = load(); }
    void Deliver() override {
        // Moved out first: the callback may cancel its own handle.
        auto call = std::move(callback);
        callback = nullptr;
        if (call) call(std::move(result));
    }
    void DropCallback() override { callback = nullptr; }
};

namespace {

using Bytes = std::vector<std::uint8_t>;

template <class T>
AssetResult<T> Failure(const std::string& path, std::string error) {
    AssetResult<T> result;
    result.path = path;
    result.error = std::move(error);
    return result;
}

BytesAsset ReadAsset(const std::filesystem::path& root, const std::string& path) {
    if (std::string why = AssetCatalogue::CheckAssetPath(path); !why.empty()) return Failure<Bytes>(path, why);
    const std::string file = (root / path).string();
    BytesAsset result;
    result.path = path;
    std::string why;
    // A folder, a pipe or a device is not an asset (and opening or reading a
    // pipe could block a loader for ever); nor is a file past the size limit.
    switch (ReadRegularFileBytes(file, AssetCatalogue::MAX_ASSET_FILE_BYTES, result.value, why)) {
        case FileReadStatus::OK:
            result.isOk = true;
            return result;
        case FileReadStatus::MISSING:
            return Failure<Bytes>(path, "Asset \"" + path + "\" not found");
        case FileReadStatus::NOT_A_FILE:
            return Failure<Bytes>(path, "Asset \"" + path + "\" is not a file");
        case FileReadStatus::TOO_LARGE:
            return Failure<Bytes>(path, "Asset \"" + path + "\" is too large");
        case FileReadStatus::FAILED:
            break;
    }
    return Failure<Bytes>(path, "Asset \"" + path + "\" cannot be read: " + why);
}

TextAsset ToText(BytesAsset bytes) {
    TextAsset text;
    text.path = std::move(bytes.path);
    text.isOk = bytes.isOk;
    text.error = std::move(bytes.error);
    if (!bytes.isOk) return text;
    std::size_t start = 0;
    if (bytes.value.size() >= 3 && bytes.value[0] == 0xEF && bytes.value[1] == 0xBB && bytes.value[2] == 0xBF)
        start = 3;
    text.value.assign(reinterpret_cast<const char*>(bytes.value.data()) + start, bytes.value.size() - start);
    return text;
}

// Looks over a PNG's chunks before it is decoded: an absurd size is refused
// before anything is allocated for it, and a chunk that claims more bytes than
// the file holds (a truncated or corrupt file) is refused at once instead of
// letting the decoder crawl through gigabytes that are not there. Empty when
// the bytes are not a PNG (nothing to check) or look sound.
std::string CheckPng(const std::vector<std::uint8_t>& bytes) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) return "";
    const auto be32 = [&](std::size_t at) {
        return (std::uint64_t{bytes[at]} << 24) | (std::uint64_t{bytes[at + 1]} << 16) |
               (std::uint64_t{bytes[at + 2]} << 8) | std::uint64_t{bytes[at + 3]};
    };
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return "no PNG header";
    if (be32(16) * be32(20) > AssetCatalogue::MAX_IMAGE_PIXELS) return "too large";
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint64_t length = be32(at);
        if (length + 12 > bytes.size() - at) return "truncated or corrupt";
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    return "";
}

ImageAsset DecodeImage(BytesAsset bytes) {
    const std::string path = bytes.path;
    if (!bytes.isOk) return Failure<SurfacePtr>(path, std::move(bytes.error));
    const auto notAPicture = [&](const std::string& why) {
        return Failure<SurfacePtr>(path, "Asset \"" + path + "\" is not a readable picture: " + why);
    };
    if (std::string why = CheckPng(bytes.value); !why.empty()) return notAPicture(why);
    if (bytes.value.empty() || bytes.value.size() > static_cast<std::size_t>(INT32_MAX))
        return notAPicture("empty or too large");
    SDL_RWops* source = SDL_RWFromConstMem(bytes.value.data(), static_cast<int>(bytes.value.size()));
    if (source == nullptr) return notAPicture(SDL_GetError());
    SurfacePtr decoded(IMG_Load_RW(source, 1));  // SDL's error text is per thread
    if (!decoded) return notAPicture(IMG_GetError());
    SurfacePtr converted(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) return notAPicture(SDL_GetError());
    ImageAsset result;
    result.path = path;
    result.isOk = true;
    result.value = std::move(converted);
    return result;
}

// The size a PNG or WebP file gives in its header, without decoding it;
// false for anything else.
bool ReadPictureSize(const std::vector<std::uint8_t>& b, int& width, int& height) {
    const auto be32 = [&](std::size_t at) {
        return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
               std::uint32_t{b[at + 3]};
    };
    const auto le16 = [&](std::size_t at) { return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8); };
    const auto le24 = [&](std::size_t at) { return le16(at) | (std::uint32_t{b[at + 2]} << 16); };
    std::uint32_t w = 0, h = 0;
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 24 && std::memcmp(b.data(), png, 8) == 0 && std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
        w = be32(16);
        h = be32(20);
    } else if (b.size() >= 30 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WEBP", 4) == 0) {
        if (std::memcmp(b.data() + 12, "VP8X", 4) == 0) {
            w = le24(24) + 1;
            h = le24(27) + 1;
        } else if (std::memcmp(b.data() + 12, "VP8L", 4) == 0 && b[20] == 0x2F) {
            const std::uint32_t bits = le16(21) | (le16(23) << 16);
            w = (bits & 0x3FFF) + 1;
            h = ((bits >> 14) & 0x3FFF) + 1;
        } else if (std::memcmp(b.data() + 12, "VP8 ", 4) == 0 && b[23] == 0x9D && b[24] == 0x01 && b[25] == 0x2A) {
            w = le16(26) & 0x3FFF;
            h = le16(28) & 0x3FFF;
        }
    }
    if (w == 0 || h == 0 || std::uint64_t{w} * h > AssetCatalogue::MAX_IMAGE_PIXELS || w > INT32_MAX || h > INT32_MAX)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

AssetResult<std::shared_ptr<Texture>> AssetCatalogue::LoadPictureOnDemand(const std::string& path) const {
    AssetResult<std::shared_ptr<Texture>> result;
    result.path = path;
    BytesAsset bytes = ReadAsset(root, path);
    int width = 0, height = 0;
    std::string why = bytes.isOk ? CheckPng(bytes.value) : "";
    if (bytes.isOk && why.empty() && ReadPictureSize(bytes.value, width, height)) {
        result.value = Texture::OnDemand(
            width, height,
            [root = root, path]() -> SDL_Surface* {
                ImageAsset image = DecodeImage(ReadAsset(root, path));
                return image.isOk ? image.value.release() : nullptr;
            },
            path);
        result.isOk = result.value != nullptr;
        if (!result.isOk) result.error = "Asset \"" + path + "\" has no size";
        return result;
    }
    // A file whose size the header does not tell (or a damaged one) is
    // decoded now, which also reports what is wrong with it.
    ImageAsset image = DecodeImage(std::move(bytes));
    if (!image.isOk) {
        result.error = std::move(image.error);
        return result;
    }
    result.value = Texture::Adopt(image.value.release(), &result.error);
    result.isOk = result.value != nullptr;
    return result;
}

void AssetCatalogue::Handle::Cancel() {
    if (!job) return;
    job->isCancelled = true;
    job->DropCallback();
}

bool AssetCatalogue::Handle::IsPending() const {
    return job && !job->isCancelled && !job->isDelivered;
}

AssetCatalogue::AssetCatalogue(std::filesystem::path assetsRoot, int workerCount, OutsideWork* work)
    : root(std::move(assetsRoot)), outsideWork(work) {
    // SDL_image sets up its PNG decoder on first use; do it here, once, before
    // two workers could both try.
    IMG_Init(IMG_INIT_PNG);
    // Without threads the loads run on the frame thread, in Poll.
    const int count = ARE_WORKER_THREADS_AVAILABLE ? std::clamp(workerCount, 1, 8) : 0;
    for (int i = 0; i < count; ++i) workers.emplace_back([this] { WorkerLoop(); });
}

AssetCatalogue::~AssetCatalogue() {
    {
        std::lock_guard lock(mutex);
        isStopping = true;
    }
    workAvailable.notify_all();
    for (std::thread& worker : workers) worker.join();
}

void AssetCatalogue::WorkerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex);
            workAvailable.wait(lock, [this] { return isStopping || !queue.empty(); });
            if (isStopping) break;
            job = std::move(queue.front());
            queue.pop_front();
        }
        if (!job->isCancelled) job->Run();
        job->work.Release();
        {
            std::lock_guard lock(mutex);
            job->isFinished = true;
        }
        workDone.notify_all();
    }
    // SDL keeps its per-thread error text for threads it did not start until told to free it.
    SDL_TLSCleanup();
}

template <class T>
AssetCatalogue::Handle AssetCatalogue::Submit(const std::string& path, std::function<AssetResult<T>()> load,
                                              Callback<T> callback) {
    auto job = std::make_shared<TypedJob<T>>();
    job->sequence = nextSequence++;
    job->callback = std::move(callback);
    if (std::string why = CheckAssetPath(path); !why.empty()) {
        // Refused at once, but still delivered by Poll like every other result.
        job->result = Failure<T>(path, why);
        job->isFinished = true;
    } else {
        job->load = std::move(load);
        if (outsideWork) job->work = outsideWork->Begin();
        std::lock_guard lock(mutex);
        queue.push_back(job);
    }
    inFlight.push_back(job);
    workAvailable.notify_one();
    return Handle(job);
}

AssetCatalogue::Handle AssetCatalogue::LoadTextAsync(const std::string& path, Callback<std::string> callback) {
    return Submit<std::string>(
        path, [root = root, path] { return ToText(ReadAsset(root, path)); }, std::move(callback));
}

AssetCatalogue::Handle AssetCatalogue::LoadBytesAsync(const std::string& path,
                                                      Callback<std::vector<std::uint8_t>> callback) {
    return Submit<std::vector<std::uint8_t>>(
        path, [root = root, path] { return ReadAsset(root, path); }, std::move(callback));
}

AssetCatalogue::Handle AssetCatalogue::LoadImageAsync(const std::string& path, Callback<SurfacePtr> callback) {
    return Submit<SurfacePtr>(
        path, [root = root, path] { return DecodeImage(ReadAsset(root, path)); }, std::move(callback));
}

TextAsset AssetCatalogue::LoadText(const std::string& path) const {
    return ToText(ReadAsset(root, path));
}

BytesAsset AssetCatalogue::LoadBytes(const std::string& path) const {
    return ReadAsset(root, path);
}

ImageAsset AssetCatalogue::LoadImage(const std::string& path) const {
    return DecodeImage(ReadAsset(root, path));
}

void AssetCatalogue::RunQueuedHere() {
    while (!queue.empty()) {
        std::shared_ptr<Job> job = std::move(queue.front());
        queue.pop_front();
        if (!job->isCancelled) job->Run();
        job->work.Release();
        job->isFinished = true;
    }
}

void AssetCatalogue::Poll() {
    if (workers.empty()) RunQueuedHere();
    // Loads asked for by the callbacks below wait for the next Poll.
    const std::uint64_t limit = nextSequence;
    while (!inFlight.empty()) {
        const std::shared_ptr<Job>& front = inFlight.front();
        if (front->sequence >= limit) break;
        if (!front->isCancelled) {
            std::lock_guard lock(mutex);
            if (!front->isFinished) break;
        }
        std::shared_ptr<Job> job = std::move(inFlight.front());
        inFlight.pop_front();
        if (job->isCancelled) continue;
        job->isDelivered = true;
        job->Deliver();
    }
}

std::size_t AssetCatalogue::GetPendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(inFlight.begin(), inFlight.end(), [](const auto& job) { return !job->isCancelled; }));
}

void AssetCatalogue::WaitForLoads() {
    if (workers.empty()) RunQueuedHere();
    std::unique_lock lock(mutex);
    workDone.wait(lock, [this] {
        return std::all_of(inFlight.begin(), inFlight.end(),
                           [](const auto& job) { return job->isCancelled || job->isFinished; });
    });
}

std::string AssetCatalogue::CheckAssetPath(const std::string& path) {
    const auto refuse = [&](const char* why) { return "Asset path \"" + path + "\" refused: " + why; };
    if (path.empty()) return "Asset path is empty";
    if (path.find('\0') != std::string::npos) return refuse("it contains a NUL character");
    if (path.find('\\') != std::string::npos) return refuse("it contains a backslash");
    if (path.front() == '/' || (path.size() >= 2 && path[1] == ':')) return refuse("it is absolute");
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return refuse("it leaves the assets folder (\"..\")");
        start = end + 1;
    }
    return "";
}

}  // namespace Vandelorp::Engine
