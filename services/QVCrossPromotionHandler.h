#pragma once
// Cross-promotion of the maker's other games: once a list location is set, the handler
// downloads the list of apps and a short clip per app into the data folder, and the
// promotion page and the video banner offer the store page of an app the player has not
// installed. Without a list location (the default) it stays idle and says so once.
//
// Clips are kept as crosspromotion_<bundle id>_<version>.mp4, so a new version in the list
// fetches a fresh clip; a bundle id that would not make a plain file name is skipped, and a
// clip that does not decode is dropped.
//
// Sections: AppInfo | QVCrossPromotionHandler
#include "platform/runtime/RuntimeLocal.h"
#include "qv/Singleton.h"
#include "services/AppList.h"

#include <filesystem>
#include <string>
#include <vector>

class QVDownloadText;
class QVDownloadVideo;

// ---- AppInfo ----

struct AppInfo {
    std::string m_name;
    std::string m_bundleID;
    std::string m_videoPath;
    bool m_installed = false;

    // Asks the handler; a true answer is kept.
    bool IsAppInstalled();
};

// ---- QVCrossPromotionHandler ----

class QVCrossPromotionHandler : public QV::Singleton<QVCrossPromotionHandler> {
public:
    // Settings: where the list is, and the folder address the clips are named under.
    static constexpr const char* LIST_URL_KEY = "crosspromo_list_url";
    static constexpr const char* STORAGE_BASE_KEY = "crosspromo_storage_base";
    // The desktop has no package manager to ask: the bundle ids counted as installed,
    // separated by spaces or commas.
    static constexpr const char* INSTALLED_KEY = "crosspromo_installed";
    // 1: the video banner stays open in the bottom-right corner once the clips are in (for
    // trying the promotion by hand; nothing in the game opens it otherwise).
    static constexpr const char* SHOW_BANNER_KEY = "crosspromo_show_banner";
    static constexpr const char* OWN_APP_NAME = "quizzaroo";
    static constexpr const char* VIDEO_QUERY = ".mp4?attredirects=0&d=1";

    Engine::Ref<QVDownloadText> m_textDownloader;
    Engine::Ref<QVDownloadVideo> m_imageDownloader;
    std::vector<AppURLInfo> m_tempList;
    std::vector<AppInfo> m_apps;
    bool m_finished = false;
    int m_remainingCounter = 5;

    static std::string ListLocation();
    static std::string StorageBase();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Starts the list download (nothing without a list location, or while one runs).
    bool BeginDownload();
    Engine::Routine StartDownload();
    bool IsDownloading() const { return m_downloading; }

    bool IsAvailable() const { return m_finished && !m_apps.empty(); }
    // m_apps[counter mod count]; null when there are none.
    AppInfo* GetApp(int counter);
    int GetAppCount() const { return static_cast<int>(m_apps.size()); }
    bool IsAllAppInstalled();
    static std::string GetStoreLink(const std::string& bundleID);
    static bool IsAppInstalled(const std::string& bundleID);

    // The clip's file name for a list entry; empty when the entry cannot make a plain one.
    static std::string VideoFileName(const AppURLInfo& info);
    static std::string VideoSource(const AppURLInfo& info);

private:
    bool m_downloading = false;
    bool m_keepBanner = false;
    static inline Engine::RuntimeLocal<bool> s_saidIdle{false}; // the idle note goes out once a run
};
