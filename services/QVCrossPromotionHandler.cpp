/*
 * One coroutine turns a downloaded list into apps with playable local clips. It waits for the text
 * downloader, parses the list, then handles the entries one after another through the single video
 * downloader. An app joins m_apps only once its clip decodes, so what GetApp hands out has had a
 * working clip. Start sets this off, and Update afterwards keeps the banner open if the setting
 * asked for it.
 */
#include "services/QVCrossPromotionHandler.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/EventLog.h"
#include "platform/services/Url.h"
#include "platform/services/VideoDecoder.h"
#include "platform/services/WebRequest.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/QVDownload.h"
#include "services/UIQVCrossPromotionBanner.h"

using Engine::Debug;
using Engine::PlayerPrefs;

// ---------------------------------------------------------------- AppInfo

bool AppInfo::IsAppInstalled() {
    // Only a true answer is kept; while it is false the setting is read again on each call, so a
    // later change is noticed.
    if (!m_installed) m_installed = QVCrossPromotionHandler::IsAppInstalled(m_bundleID);
    return m_installed;
}

// ---------------------------------------------------------------- QVCrossPromotionHandler

std::string QVCrossPromotionHandler::ListLocation() { return PlayerPrefs::GetString(LIST_URL_KEY, ""); }
std::string QVCrossPromotionHandler::StorageBase() { return PlayerPrefs::GetString(STORAGE_BASE_KEY, ""); }

void QVCrossPromotionHandler::Awake() {
    m_textDownloader = gameObject()->AddComponent<QVDownloadText>();
    m_imageDownloader = gameObject()->AddComponent<QVDownloadVideo>();
}

void QVCrossPromotionHandler::Start() { BeginDownload(); }

void QVCrossPromotionHandler::OnDestroy() { QV::Singleton<QVCrossPromotionHandler>::OnDestroy(); }

bool QVCrossPromotionHandler::BeginDownload() {
    // Both downloaders handle one request at a time, so a second run must not start beside the
    // first.
    if (m_downloading) return false;
    if (ListLocation().empty()) {
        if (!s_saidIdle) Debug::Log("Cross-promotion: no list location set; nothing to promote");
        s_saidIdle = true;
        return false;
    }
    StartCoroutine(StartDownload());
    return true;
}

Engine::Routine QVCrossPromotionHandler::StartDownload() {
    QVDownloadText* text = m_textDownloader.Get();
    if (!text) co_return;
    m_downloading = true;
    text->StartDownload(ListLocation());
    // The wait also ends when the downloader is gone, so the routine cannot hang on a destroyed
    // component.
    co_await Engine::WaitWhile([this] {
        const QVDownloadText* t = m_textDownloader.Get();
        return t && t->IsBusy();
    });
    // The pointer is fetched again after each wait, because the component may have been destroyed
    // while the routine was suspended.
    text = m_textDownloader.Get();
    if (!text || !text->IsSuccess()) {
        Debug::Log("Cross-promotion: the app list did not arrive" +
                   (text ? ": " + text->m_error : std::string()));
        m_downloading = false;
        co_return;
    }
    m_tempList = ParseAppList(text->m_text);
    // Set before any clip is in. IsAvailable also needs an entry in m_apps, so it turns true with
    // the first usable clip, while IsDownloading still holds.
    m_finished = true;

    const std::filesystem::path folder = Engine::DataFolder::Get();
    for (size_t i = 0; i < m_tempList.size(); ++i) {
        // A copy, so that the entry stays valid across the waits below whatever happens to
        // m_tempList.
        const AppURLInfo info = m_tempList[i];
        if (info.appName == OWN_APP_NAME) continue;
        const std::string name = VideoFileName(info);
        if (name.empty() || folder.empty()) {
            Debug::Log("Cross-promotion: no clip for '" + info.appName +
                       "': unusable bundle id or no data folder");
            continue;
        }
        const std::filesystem::path path = folder / name;
        std::error_code ec;
        // A clip from an earlier run is used again without a transfer, but only if it still
        // decodes.
        bool ready = std::filesystem::is_regular_file(path, ec) && Engine::VideoDecoder::Decodes(path);
        if (!ready) {
            std::filesystem::remove(path, ec); // a clip that does not play is fetched again
            QVDownloadVideo* video = m_imageDownloader.Get();
            // Leaves the loop rather than the routine, so the flags after it are still set.
            if (!video) break;
            video->StartDownload(VideoSource(info), folder, name);
            co_await Engine::WaitWhile([this] {
                const QVDownloadVideo* v = m_imageDownloader.Get();
                return v && v->IsBusy();
            });
            video = m_imageDownloader.Get();
            if (!video) break;
            // Starts with the transfer's error; if the file did arrive, the decoder can put its
            // own reason here.
            std::string why = video->m_error;
            ready = video->IsSuccess() && Engine::VideoDecoder::Decodes(path, &why);
            if (!ready) {
                // Only a transfer that succeeded has put a file in the folder, and this one does
                // not play.
                if (video->IsSuccess()) std::filesystem::remove(path, ec);
                Debug::Log("Cross-promotion: no clip for '" + info.appName + "': " + why);
                continue;
            }
        }
        AppInfo app;
        app.m_name = info.appName;
        app.m_bundleID = info.bundleID;
        app.m_videoPath = path.string();
        m_apps.push_back(std::move(app));
        Debug::Log(info.appName + " loaded");
    }
    m_downloading = false;
    // The setting is read once, when the run ends, so changing it later takes effect with the next
    // completed run.
    m_keepBanner = IsAvailable() && PlayerPrefs::GetInt(SHOW_BANNER_KEY, 0) == 1;
}

void QVCrossPromotionHandler::Update() {
    if (!m_keepBanner) return;
    // Pages that clear the screen close it too; it comes straight back.
    const UIQVCrossPromotionBanner* banner = UIQVCrossPromotionBanner::instance.Get();
    if (banner && !banner->IsShowing())
        UIQVCrossPromotionBanner::ShowCrossPromotion(UIQVCrossPromotionBanner::POS::BR, glm::vec2(0.0f));
}

AppInfo* QVCrossPromotionHandler::GetApp(int counter) {
    if (m_apps.empty()) return nullptr;
    const int n = static_cast<int>(m_apps.size());
    // The second modulo brings negative counters into range. With 3 apps, 7 gives 1, and -1 gives
    // -1, then 2, the last app. The pointer goes into m_apps, so do not keep it while a download
    // may still add entries.
    return &m_apps[static_cast<size_t>(((counter % n) + n) % n)];
}

bool QVCrossPromotionHandler::IsAllAppInstalled() {
    // False until a list has been parsed. After that, an empty m_apps answers true, as no app is
    // left to install.
    if (!m_finished) return false;
    for (AppInfo& app : m_apps)
        if (!app.IsAppInstalled()) return false;
    return true;
}

std::string QVCrossPromotionHandler::GetStoreLink(const std::string& bundleID) {
    return Engine::StoreLinks::AppDetailsBase() + "?id=" + Engine::WebRequest::EscapePathPiece(bundleID);
}

bool QVCrossPromotionHandler::IsAppInstalled(const std::string& bundleID) {
    // Two separators in a row make an empty item below, which an empty id would match.
    if (bundleID.empty()) return false;
    const std::string list = PlayerPrefs::GetString(INSTALLED_KEY, "");
    size_t start = 0;
    // In "a.b, c.d" the items are "a.b", an empty one between comma and space, and "c.d". Items
    // are compared whole, so "a.b" does not match "a.bc". A trailing separator leaves start equal
    // to the size, which substr still accepts.
    while (start <= list.size()) {
        const size_t end = list.find_first_of(" ,", start);
        const std::string_view item =
            std::string_view(list).substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (item == bundleID) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

std::string QVCrossPromotionHandler::VideoFileName(const AppURLInfo& info) {
    const std::string name = "crosspromotion_" + info.bundleID + "_" + std::to_string(info.version) + ".mp4";
    // The bundle id comes from the downloaded list: it must be a plain name itself, never a
    // folder or a hidden file.
    if (!Engine::WebRequest::PlainFileName(info.bundleID) || !Engine::WebRequest::PlainFileName(name))
        return {};
    return name;
}

std::string QVCrossPromotionHandler::VideoSource(const AppURLInfo& info) {
    // The pieces are joined without a separator, so the stored base must bring its own final
    // slash. The clip is looked up by app name, although the local file is named by bundle id.
    return StorageBase() + Engine::WebRequest::EscapePathPiece(info.appName) + VIDEO_QUERY;
}
