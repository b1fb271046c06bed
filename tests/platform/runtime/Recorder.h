/*
 * Turns engine callbacks into text, so that a test can compare the order of a whole frame as one
 * list. Each callback appends the recorder's id and its own name to a CallLog that the recorder
 * points to but does not own, so the log must outlive the recorder, OnDestroy included.
 */
#pragma once
// A behaviour that writes every engine call into a shared log, for order tests.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/GameObject.h"

#include <functional>
#include <string>
#include <vector>

struct CallLog {
    std::vector<std::string> calls;
    void Add(const std::string& who, const char* what) { calls.push_back(who + "." + what); }
    // Leaves the log empty, so the next check sees only later calls.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

class Recorder : public Engine::Behaviour {
public:
    explicit Recorder(CallLog* log, std::string id = "R") : m_log(log), m_id(std::move(id)) {}
    // Optional hooks; each runs after its own entry is written, so calls it sets off are logged
    // behind it.
    std::function<void(Recorder&)> onAwake, onStart, onUpdate;

    void Awake() override {
        m_log->Add(m_id, "Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { m_log->Add(m_id, "OnEnable"); }
    void Start() override {
        m_log->Add(m_id, "Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { m_log->Add(m_id, "FixedUpdate"); }
    void Update() override {
        m_log->Add(m_id, "Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { m_log->Add(m_id, "LateUpdate"); }
    void OnDisable() override { m_log->Add(m_id, "OnDisable"); }
    void OnDestroy() override { m_log->Add(m_id, "OnDestroy"); }

    CallLog* m_log;
    std::string m_id;
};
