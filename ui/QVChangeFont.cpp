/*
 * Each ChangeFont finds the labels of its own kind and gives them the same shared font; with no
 * font set it changes nothing.
 */
#include "ui/QVChangeFont.h"

#include "platform/runtime/FindObjects.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

void QVChangeFont::ChangeFont() {
    if (!m_font) return;
    for (Engine::Text* t : Engine::FindObjectsOfType<Engine::Text>(true))
        t->SetFont(m_font);
}

void QVChangeFontTMP::ChangeFont() {
    if (!m_font) return;
    for (Engine::RichText* t : Engine::FindObjectsOfType<Engine::RichText>(true))
        t->SetFont(m_font);
}
