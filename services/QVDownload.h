#pragma once
// Downloaders of the cross-promotion: one web request at a time, polled every frame, with
// the retries, timeouts and size limit of the platform's downloads (5 attempts in a row).
// m_result is 0 while waiting, 1 on success and 2 on failure.
//
// Sections: QVDownloadBase | QVDownloadText | QVDownloadVideo | QVDownloadImage
#include "platform/runtime/Behaviour.h"
#include "platform/services/WebRequest.h"

#include <filesystem>
#include <memory>
#include <string>

// ---- QVDownloadBase ----

class QVDownloadBase : public Engine::Behaviour {
public:
    static constexpr int RESULT_WAITING = 0;
    static constexpr int RESULT_SUCCESS = 1;
    static constexpr int RESULT_FAILED = 2;

    int m_result = RESULT_WAITING;
    int m_nDownloadCounter = 0; // attempts made by the last download
    std::string m_error;

    bool IsWaiting() const { return m_result == RESULT_WAITING; }
    bool IsSuccess() const { return m_result == RESULT_SUCCESS; }
    bool IsFailed() const { return m_result == RESULT_FAILED; }
    // A download in flight (IsWaiting also holds before the first one).
    bool IsBusy() const { return m_request != nullptr; }

    void Update() override;
    void OnDisable() override; // a disabled downloader drops its transfer and fails

protected:
    void Begin(std::unique_ptr<Engine::WebRequest> request);
    virtual void OnFinished(const Engine::WebRequest& request) = 0;

private:
    void Finish();
    std::unique_ptr<Engine::WebRequest> m_request;
};

// ---- QVDownloadText ----

class QVDownloadText : public QVDownloadBase {
public:
    std::string m_text;
    void StartDownload(const std::string& url);

protected:
    void OnFinished(const Engine::WebRequest& request) override;
};

// ---- QVDownloadVideo ----

class QVDownloadVideo : public QVDownloadBase {
public:
    std::string m_videoClipPath; // the file written, once it has all arrived
    // `fileName` must be a plain name; the file appears in `folder` only when complete.
    void StartDownload(const std::string& url, const std::filesystem::path& folder,
                       const std::string& fileName);

protected:
    void OnFinished(const Engine::WebRequest& request) override;
};

// ---- QVDownloadImage ----

class QVDownloadImage : public QVDownloadVideo {};
