#pragma once
// The skin catalogue: one model per entry as children; shows the stored selection on the
// racing runner, or any combination on the preview models. An entry's model may be only its
// place (its CharacterSkin and SkinDesc) until it is first shown: then `m_buildModel` builds
// its parts, so a catalogue of dozens of models costs one model until more are looked at.
#include "platform/runtime/Behaviour.h"

#include <functional>
#include <vector>

class CharacterSkin;
class SkinDesc;

class SkinHandler : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<CharacterSkin>> m_skins;
    int m_currSkin = -1;
    int m_currColor = -1;
    Engine::Ref<CharacterSkin> m_skin;                // the model shown
    std::function<void(CharacterSkin&)> m_buildModel; // fills in a model not yet built

    void Awake() override;
    CharacterSkin* GetSkinByID(int id) const;
    CharacterSkin* GetSkinShapeByIndex(int i) const;
    CharacterSkin* GetSkinByIndex(int i) const;
    bool IsShapeSkin(int id) const;
    bool IsColorSkin(int id) const;
    // The catalogue entry of an id; null when no model has it.
    const SkinDesc* GetDesc(int id) const;
    // The racing runner's look: the store's selection.
    CharacterSkin* UpdateSkin();
    CharacterSkin* UpdateUISkin(int skin, int col);
    // Free entries become owned.
    void CheckOwned() const;
    // A fresh install owns and wears the first shape skin and the first colour. A stored
    // selection that no entry has (an older or edited save) falls back the same way, and
    // the rest of the save stays as it is.
    void EnsureSelection() const;
    // The model with its parts, built now if it was only a place so far.
    CharacterSkin* Realise(CharacterSkin* skin) const;

private:
    CharacterSkin* Show(int skin, int col);
};
