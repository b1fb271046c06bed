/*
 * Begin starts a request, Update polls it once a frame, and Finish copies the outcome into the
 * public fields. The request pointer doubles as the busy flag, and the derived classes only pick
 * the kind of request and keep its result.
 */
#include "services/QVDownload.h"

// ---------------------------------------------------------------- QVDownloadBase

void QVDownloadBase::Begin(std::unique_ptr<Engine::WebRequest> request) {
    m_result = RESULT_WAITING;
    m_nDownloadCounter = 0;
    m_error.clear();
    m_request = std::move(request);
    // A refused address or file name fails before any transfer starts.
    if (m_request && m_request->Poll()) Finish();
}

void QVDownloadBase::Update() {
    if (m_request && m_request->Poll()) Finish();
}

void QVDownloadBase::OnDisable() {
    if (!m_request) return;
    // OnFinished is not called on this path, so the text or clip path stays empty.
    m_request.reset(); // drops the transfer and any half-written file
    m_result = RESULT_FAILED;
    m_error = "stopped";
}

void QVDownloadBase::Finish() {
    // Moved out first, so IsBusy is already false when OnFinished runs.
    std::unique_ptr<Engine::WebRequest> done = std::move(m_request);
    m_nDownloadCounter = done->attemptsMade();
    m_error = done->error();
    OnFinished(*done);
    // Set after OnFinished, so whoever sees success also finds the text or path filled in.
    m_result = done->IsSuccess() ? RESULT_SUCCESS : RESULT_FAILED;
}

// ---------------------------------------------------------------- QVDownloadText

void QVDownloadText::StartDownload(const std::string& url) {
    m_text.clear();
    Begin(Engine::WebRequest::Get(url));
}

void QVDownloadText::OnFinished(const Engine::WebRequest& request) {
    if (request.IsSuccess()) m_text = request.text();
}

// ---------------------------------------------------------------- QVDownloadVideo

void QVDownloadVideo::StartDownload(const std::string& url, const std::filesystem::path& folder,
                                    const std::string& fileName) {
    m_videoClipPath.clear();
    Begin(Engine::WebRequest::GetFile(url, folder, fileName));
}

void QVDownloadVideo::OnFinished(const Engine::WebRequest& request) {
    if (request.IsSuccess()) m_videoClipPath = request.filePath().string();
}
