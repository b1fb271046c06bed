/*
 * Builds the loading, level-loader and race scenes in code, creating objects, adding components
 * and assigning the fields that link them. RegisterGame stores a builder under each scene name, so
 * nothing is created until the scene manager runs that builder. The loading scene also creates the
 * GameManager object, which is marked to outlive scene changes and holds the country users, skins
 * and reward lists. The level-loader scenes pick resources and a level template for one mode,
 * while the race scene hangs player, camera, trophy room, tutorial and pickups under a single
 * root.
 */
#include "content/race/Scenes.h"

#include "content/race/BootScene.h"
#include "content/race/Levels.h"
#include "content/race/Palette.h"
#include "content/race/Pickups.h"
#include "content/race/RaceFeedback.h"
#include "content/race/RewardScenes.h"
#include "content/race/Runners.h"
#include "content/race/TrophyRoom.h"
#include "content/race/TutorialOverlay.h"
#include "content/ui/UIRoot.h"
#include "platform/audio/SoundBank.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "progress/LibraryRoomHandler.h"
#include "progress/SkinHandler.h"
#include "progress/UserData.h"
#include "questions/TUTHandler.h"
#include "qv/QVAudioManager.h"
#include "race/Boot.h"
#include "race/LevelColors.h"
#include "race/LevelLoader.h"
#include "race/LevelManager.h"
#include "race/LevelResources.h"
#include "racers/CameraFollow.h"
#include "racers/Player.h"
#include "racers/ResourcesManager.h"
#include "services/GameManager.h"
#include "ui/TextPopup.h"

namespace Content {
namespace {

using Engine::GameObject;

void BuildGameManager() {
    GameObject* go = GameObject::Create("GameManager");
    auto* rs = go->AddComponent<ResourcesManager>();
    // The order here fixes each country's id: m_us gets 0 and m_switzerland 6, so m_german, at
    // index 3, uses FlagColour(3) and "flag_3". Reordering would change ids and flags together,
    // and COUNTRY_COUNT must not exceed the length of this array.
    ResourcesManager::User* users[] = {&rs->m_us,     &rs->m_france,  &rs->m_japan,      &rs->m_german,
                                       &rs->m_sweden, &rs->m_vietnam, &rs->m_switzerland};
    for (int i = 0; i < ResourcesManager::COUNTRY_COUNT; ++i) {
        users[i]->m_id = i;
        users[i]->m_flagMat = Engine::MakeMaterial("Flag" + std::to_string(i), FlagColour(i));
        users[i]->m_flagMat->mainTexture = "flag_" + std::to_string(i);
        users[i]->m_icon = "flag_" + std::to_string(i);
    }
    GameObject* catalogue = GameObject::Create("SkinCatalogue", go->transform());
    BuildSkinCatalogue(catalogue->transform());
    // The catalogue is switched off as a whole, so its contents stay out of the scene, yet its
    // SkinHandler can still be fetched and kept by the resources manager.
    catalogue->SetActive(false);
    rs->m_skinHandler = catalogue->GetComponent<SkinHandler>();
    FillRewardLists(*rs);
    auto* gm = go->AddComponent<GameManager>();
    gm->m_rsManager = rs;
    GameObject* audio = GameObject::Create("Audio", go->transform());
    audio->transform()->SetParent(nullptr);
    auto* sound = audio->AddComponent<QVAudioManager>();
    // The effects the game synthesises at start-up; a little variance keeps repeats lively.
    for (const Engine::AudioClipPtr& clip : Engine::SoundBank::All())
        sound->sounds.push_back({clip->name, clip, 1.0f, 0.1f, 1.0f, 0.06f});
    // Keeps this object and its child catalogue across scene loads, which is why the loader and
    // race builders don't create them again.
    Engine::Object::DontDestroyOnLoad(go);
}

void BuildLoadingScene() {
    GameObject* go = GameObject::Create("Loader");
    auto* loader = go->AddComponent<GameLoader>();
    loader->UITemplate = UIRoot::Template();
    go->AddComponent<LoadingGame>();
    BuildGameManager();
}

void BuildLevelLoaderScene(bool special) {
    GameObject* go = GameObject::Create("LevelLoader");
    // The last level is read when the scene is built, not when it is registered, so each load
    // picks up the current progress. The special scene ignores it.
    const LevelMode mode = special ? LevelMode::Special : ModeForLevel(UserData::GetLastLevel());
    AddLevelResources(*go, mode);
    auto* loader = go->AddComponent<LevelLoader>();
    // AddLevelResources has to run first, since this looks up the component on the same object.
    // Resources and template come from the same mode and so agree.
    loader->m_lvlResources = go->GetComponent<LevelResources>();
    loader->m_lvlTemplate = LevelTemplate(mode);
}

void BuildRaceScene() {
    GameObject* root = GameObject::Create("Race");
    auto* lm = root->AddComponent<LevelManager>();
    // The player comes before the camera and feedback because both need its transform.
    GameObject* player = BuildPlayerRig(root->transform());
    lm->m_player = player->GetComponent<Player>();

    GameObject* camGo = GameObject::Create("Main Camera", root->transform());
    camGo->SetTag("MainCamera");
    // From 6.5 up with a 22 degree downward pitch, the view axis meets the ground about 16 units
    // ahead, near z = 7.
    camGo->transform()->SetPosition({0.0f, 6.5f, -9.0f});
    camGo->transform()->SetLocalEulerAngles({22.0f, 0.0f, 0.0f});
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->fieldOfView = 62.0f;
    cam->farClipPlane = 400.0f;
    // What passes just in front of the camera fades out before the near plane could cut it.
    cam->nearClipPlane = 0.1f;
    auto* follow = camGo->AddComponent<CameraFollow>();
    follow->m_cam = cam;
    follow->m_target = player->transform();
    lm->m_camareFollow = follow;
    camGo->AddComponent<CurvedWorldShaderHelper>();

    lm->m_kingHat = BuildLeaderCrown(root->transform());

    // The trophy room behind the home page, with its camera marker.
    LibraryRoomHandler* room = BuildTrophyRoom(root->transform());
    // The room stands at z = -30 and its marker at local (2, 3.1, 0), which puts the marker 21
    // units behind the camera's starting z of -9.
    lm->m_libraryRoom = room->transform();
    lm->m_libraryCamMarker = room->m_camMarker;
    BuildFloatingSupplyBox(room->transform());

    TUTHandler* tutHandler = BuildTutorialOverlay(root->transform());
    lm->m_tutHandler = tutHandler;

    BuildRaceFeedback(root->transform(), lm, player->transform());

    BuildTrackPickups(root->transform(), lm);

    GameObject* fog = GameObject::Create("Fog", root->transform());
    auto* fs = fog->AddComponent<FogSettings>();
    // The fog range ends at 260, inside the camera's far plane of 400. Pulling that plane in below
    // 260 would cut scenery off before the fog has covered it.
    fs->m_near = 40.0f;
    fs->m_far = 260.0f;
}

} // namespace

void RegisterGame() {
    RegisterLayers();
    Engine::SceneManager::RegisterScene(QVFirstLoader::BOOT_SCENE, [] { BuildBootScene(); });
    Engine::SceneManager::RegisterScene(LevelLoader::LOADING_SCENE, [] { BuildLoadingScene(); });
    Engine::SceneManager::RegisterScene(LevelLoader::LOAD_LEVEL_SCENE, [] { BuildLevelLoaderScene(false); });
    Engine::SceneManager::RegisterScene(LevelLoader::LOAD_LEVEL_SPECIAL_SCENE,
                                        [] { BuildLevelLoaderScene(true); });
    // The three race scenes share one builder that takes no mode, so a change to BuildRaceScene
    // affects normal, special and boss races alike.
    for (const char* name :
         {LevelLoader::INGAME_SCENE, LevelLoader::INGAME_SPECIAL_SCENE, LevelLoader::INGAME_BOSS_SCENE})
        Engine::SceneManager::RegisterScene(name, [] { BuildRaceScene(); });
    RegisterRewardScenes();
}

} // namespace Content
