#pragma once
// The built-in player's hands between races: it looks at the page on top (or the advert over
// it), waits a moment as a person reads, and presses the button a player would: play, next,
// no thanks, watch, claim, bet. Whether it takes a video offer is its own draw; an offer
// that refuses (no advert ready) is dropped for the other way on.
#include "content/autoplay/ButtonPresser.h"

#include <functional>
#include <string>
#include <vector>

class UIPage;

namespace Autoplay {

class PagePilot {
public:
    // Chance of taking a video offer (triple coins, retry, revive, more coins).
    float m_watchChance = 0.5f;
    // Chance of watching an advert to its end rather than skipping it.
    float m_watchAdToEnd = 0.8f;
    float m_readSeconds = 0.4f; // a look at a page before pressing

    // One frame: answers true while a page or an advert has the player's attention.
    bool Step(float now, const std::function<float()>& next01);
    // Advances the finger of a started press; call every frame.
    void StepFinger() { m_presser.Step(); }
    bool Busy() const { return m_presser.Busy(); }

    // Pages that opened, by class name, in order (an advert counts as "Advert").
    std::vector<std::string> TakePagesSeen();
    const std::string& LastPressed() const { return m_presser.LastPressed(); }

private:
    void Note(const std::string& page);
    std::vector<std::string> Choices(const std::string& page, bool watch) const;

    ButtonPresser m_presser;
    std::vector<std::string> m_seen;
    std::vector<const void*> m_openLastFrame, m_openThisFrame;
    std::string m_top; // the page being handled
    const void* m_topId = nullptr;
    float m_topSince = 0.0f;
    bool m_watch = false;  // this page's draw
    bool m_adWatch = true; // the advert's draw
    int m_attempts = 0;    // presses on this page that did not move it on
    int m_homes = 0;       // home pages seen: every twentieth, from the tenth, visits the shop
    int m_shopSpent = 0;   // the shop's takings when this visit began: one purchase a visit
    float m_lastPressAt = -1.0f;
    bool m_advertUp = false;
    float m_advertGoneAt = -100.0f;
};

} // namespace Autoplay
