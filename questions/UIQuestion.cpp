/*
 * Fills the race screen's question panel from a gate, slides it in and out, and animates the
 * chosen answer box. UpdateQuestion writes the texts, runs ShowQuestion, then switches between the
 * plain and the picture layout. Answer stores the chosen side in m_currAnswer, and Update reads it
 * on each call to scale both boxes. While m_currAnswer is empty the boxes stay at their resting
 * size, which is why showing, refilling and hiding the panel all clear it.
 */
#include "questions/UIQuestion.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "questions/QuestionGate.h"
#include "qv/QVMovOnEnable.h"
#include "race/LevelManager.h"
#include "racers/ResourcesManager.h"
#include "ui/QVText.h"

void UIQuestion::Activate(Engine::GameObject* go) {
    if (!go) return;
    // Off and on: the slide-in plays every time the panel is filled.
    go->SetActive(false);
    go->SetActive(true);
}

void UIQuestion::ShowQuestion() {
    Activate(m_movHelper.Get());
    Activate(m_leftAnswerMovHelper.Get());
    Activate(m_rightAnswerMovHelper.Get());
    m_currAnswer = nullptr;
}

void UIQuestion::UpdateQuestion(QuestionGate* questionGate) {
    m_currAnswer = nullptr;
    // Without a gate only the old choice is dropped; the texts and the panel stay as they were.
    if (!questionGate) return;
    const Trivia& t = questionGate->GetTrivia();
    if (m_questionText) m_questionText->SetText(t.m_question);
    if (m_questionWithIconText) m_questionWithIconText->SetText(t.m_question);
    const bool leftRight = questionGate->IsLeftCorrect();
    const std::string right = t.GetCorrectAnswer();
    // The wrong answer is item 1 of the list; with no list, or just one item, its box gets empty
    // text.
    const std::string wrong =
        t.m_answerList && t.m_answerList->size() > 1 ? (*t.m_answerList)[1] : std::string();
    if (m_leftAnswerText) m_leftAnswerText->SetText(leftRight ? right : wrong);
    if (m_rightAnswerText) m_rightAnswerText->SetText(leftRight ? wrong : right);
    ShowQuestion();
    std::string picture;
    if (!t.m_spriteName.empty())
        if (ResourcesManager* rs = LevelManager::Resources()) picture = rs->GetTriviaIcon(t.m_spriteName);
    // Both question texts were filled above, and here one of them is shown. The picture name stays
    // empty when the question names none, there is no resources manager or the lookup returns an
    // empty name, and then the plain text is used.
    if (m_iconHolder) m_iconHolder->SetActive(!picture.empty());
    if (m_icon && !picture.empty()) m_icon->sprite.name = picture;
    if (m_questionText) m_questionText->gameObject()->SetActive(picture.empty());
    if (m_questionWithIconText) m_questionWithIconText->gameObject()->SetActive(!picture.empty());
}

void UIQuestion::HideQuestion() {
    // Slides out and then hides itself; a panel without its slider just goes.
    if (Engine::GameObject* panel = m_movHelper.Get()) {
        QVMovOnEnable* mov = panel->GetComponent<QVMovOnEnable>();
        if (mov && panel->activeInHierarchy())
            mov->SetOut();
        else
            panel->SetActive(false);
    }
    m_currAnswer = nullptr;
}

void UIQuestion::Answer(bool isLeft) {
    m_currAnswer = isLeft ? m_leftAnswerMovHelper : m_rightAnswerMovHelper;
}

void UIQuestion::Update() {
    Engine::GameObject* left = m_leftAnswerMovHelper.Get();
    Engine::GameObject* right = m_rightAnswerMovHelper.Get();
    // Both boxes are needed, because the scale of one is worked out from the other.
    if (!left || !right) return;
    if (!m_currAnswer) {
        left->transform()->SetLocalScale(glm::vec3(SCALE_FACTOR));
        right->transform()->SetLocalScale(glm::vec3(SCALE_FACTOR));
        return;
    }
    Engine::GameObject* chosen = m_currAnswer.Get();
    Engine::GameObject* other = chosen == left ? right : left;
    const glm::vec3 s = chosen->transform()->localScale();
    // Each call covers 15% of the way left to 1.15 * 0.5 = 0.575, so growth slows as it nears the
    // target: from 0.5 the first step gives 0.51125.
    const glm::vec3 grown = s + (glm::vec3(1.15f * SCALE_FACTOR) - s) * 0.15f;
    chosen->transform()->SetLocalScale(grown);
    // The two scales add up to twice SCALE_FACTOR, so the other box shrinks by what this one
    // gains: 0.51125 leaves 0.48875, and the pair tends to 0.575 and 0.425.
    other->transform()->SetLocalScale((glm::vec3(2.0f) - grown / SCALE_FACTOR) * SCALE_FACTOR);
}
