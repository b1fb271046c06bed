/*
 * Lists the skin models among an object's children, finds them by id or position, and shows one at
 * a time in the chosen colour. Awake fills the list that the lookups walk. UpdateSkin and
 * UpdateUISkin both end in Show, which builds the model if needed, switches the others off and
 * notes what was asked for. EnsureSelection and CheckOwned touch no model: they bring the
 * selection and ownership in UserData in line with the list.
 */
#include "progress/SkinHandler.h"

#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "progress/SkinDesc.h"
#include "progress/UserData.h"
#include "racers/CharacterSkin.h"

namespace {
// Null both for a missing skin and for one without a description, so callers need a single test.
const SkinDesc* Desc(const CharacterSkin* s) { return s ? s->m_desc.Get() : nullptr; }
} // namespace

void SkinHandler::Awake() {
    // A list that is already filled is kept, so a repeated call adds no duplicates.
    if (!m_skins.empty()) return;
    for (const auto& child : gameObject()->children())
        if (CharacterSkin* s = child->GetComponent<CharacterSkin>()) m_skins.emplace_back(s);
}

CharacterSkin* SkinHandler::GetSkinByID(int id) const {
    for (const auto& s : m_skins)
        if (const SkinDesc* d = Desc(s.Get()); d && d->m_id == id) return s.Get();
    return nullptr;
}

CharacterSkin* SkinHandler::GetSkinShapeByIndex(int i) const {
    // k++ is reached only for shape entries, because && stops earlier for the rest. With shape,
    // colour, shape in the list, index 1 gives the third entry.
    int k = 0;
    for (const auto& s : m_skins)
        if (const SkinDesc* d = Desc(s.Get()); d && d->m_isShapeSkin && k++ == i) return s.Get();
    return nullptr;
}

CharacterSkin* SkinHandler::GetSkinByIndex(int i) const {
    // Colours and special skins are counted together. EnsureSelection takes index 0 as the first
    // colour, so a colour has to stand ahead of the special skins in the list.
    int k = 0;
    for (const auto& s : m_skins)
        if (const SkinDesc* d = Desc(s.Get()); d && !d->m_isShapeSkin && k++ == i) return s.Get();
    return nullptr;
}

bool SkinHandler::IsShapeSkin(int id) const {
    const SkinDesc* d = Desc(GetSkinByID(id));
    return d && d->m_isShapeSkin;
}

bool SkinHandler::IsColorSkin(int id) const {
    const SkinDesc* d = Desc(GetSkinByID(id));
    return d && d->m_isColorSkin;
}

const SkinDesc* SkinHandler::GetDesc(int id) const { return Desc(GetSkinByID(id)); }

CharacterSkin* SkinHandler::Realise(CharacterSkin* skin) const {
    if (skin && !skin->m_built && m_buildModel) {
        // Marked before the callback runs, so a nested call for the same skin does not build it
        // twice. Without a callback the mark stays off and the model can still be built later.
        skin->m_built = true;
        m_buildModel(*skin);
    }
    return skin;
}

CharacterSkin* SkinHandler::Show(int skin, int col) {
    CharacterSkin* shown = GetSkinByID(skin);
    if (!shown && !m_skins.empty()) shown = m_skins.front().Get();
    // Built before the tint below, which needs the model's renderer and material.
    Realise(shown);
    for (const auto& s : m_skins)
        if (s) s->gameObject()->SetActive(s.Get() == shown);
    if (shown && Desc(shown) && Desc(shown)->m_isShapeSkin) {
        if (const SkinDesc* c = Desc(GetSkinByID(col)); c && shown->m_skinnedMeshRenderer)
            if (Engine::Material* m = shown->m_skinnedMeshRenderer->material()) m->color = c->m_col;
    }
    // The ids asked for are kept, even when an unknown skin fell back to the first model.
    // UpdateSkin compares them with the store, so the fallback is not shown afresh on each call.
    m_currSkin = skin;
    m_currColor = col;
    m_skin = shown;
    return shown;
}

CharacterSkin* SkinHandler::UpdateSkin() {
    const int skin = UserData::GetCurrentSkin(), col = UserData::GetCurrentCol();
    if (m_skin && skin == m_currSkin && col == m_currColor) return m_skin.Get();
    return Show(skin, col);
}

CharacterSkin* SkinHandler::UpdateUISkin(int skin, int col) {
    CharacterSkin* shown = Show(skin, col);
    if (shown && shown->m_animator) {
        shown->m_animator->transform()->SetLocalPosition(glm::vec3(0.0f));
        shown->m_animator->transform()->SetLocalEulerAngles(glm::vec3(0.0f));
    }
    return shown;
}

void SkinHandler::CheckOwned() const {
    for (const auto& s : m_skins) {
        const SkinDesc* d = Desc(s.Get());
        if (!d || d->m_price > 0) continue;
        if (d->m_isColorSkin)
            UserData::SetColOwned(d->m_id, false);
        else
            UserData::SetSkinOwned(d->m_id, d->m_isShapeSkin, false);
    }
}

void SkinHandler::EnsureSelection() const {
    // A skin is a shape or a special skin, never a colour.
    const int skin = UserData::GetCurrentSkin();
    const SkinDesc* worn = GetDesc(skin);
    if (!worn || worn->m_isColorSkin) {
        if (const SkinDesc* d = Desc(GetSkinShapeByIndex(0))) {
            UserData::SetSkinOwned(d->m_id, true, false);
            UserData::SetCurrentSkin(d->m_id, true);
        }
    } else if (!IsShapeSkin(UserData::GetOldShapeSkin())) {
        // The shape a colour goes back to: the first one when the stored one is gone.
        if (const SkinDesc* d = Desc(GetSkinShapeByIndex(0))) {
            // Selecting a shape also records it as the one to go back to, so the first shape is
            // selected for a moment and the worn skin then put back. With special skin 7 worn and
            // first shape 0, the result is 7 worn and 0 remembered.
            UserData::SetCurrentSkin(d->m_id, true);
            UserData::SetCurrentSkin(skin, worn->m_isShapeSkin);
        }
    }
    if (!IsColorSkin(UserData::GetCurrentCol()))
        if (const SkinDesc* d = Desc(GetSkinByIndex(0))) {
            UserData::SetColOwned(d->m_id, false);
            UserData::SetCurrentCol(d->m_id);
        }
    CheckOwned();
}
