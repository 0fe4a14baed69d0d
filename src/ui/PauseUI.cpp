/*
 * Runs the pause box. OnEnable replays the opening tweens, sets the switch icons from the saved
 * settings and decides whether the return button can be pressed. The three switch handlers pass
 * their getter, setter and icon pair to FlipSwitch, so one routine serves them all. Settings are
 * reached through Data(), which gives null without a game manager; the code then leaves switches
 * and icons as they are.
 */
#include "ui/PauseUI.h"

#include <algorithm>

#include "data/DataManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/MusicController.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CurveTraits.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace th {

TH_COMPONENT(PauseUI, oPenAnimation, oPenAnimationtime, totalTranspent, backGroundanimation,
             backGroundAnimationtime, Panel, BackGround, Sound, BGM, Vibrates, SoundOff, BGMOff, VibratesOff,
             ReturnButtonImg, ReturnButton)
    .Base<BasePanel>()
    .Method("HomeClick", &PauseUI::HomeClick)
    .Method("ClousePanelCliclk", &PauseUI::ClousePanelCliclk)
    .Method("SoundClick", &PauseUI::SoundClick)
    .Method("MusicClick", &PauseUI::MusicClick)
    .Method("VibratesClick", &PauseUI::VibratesClick);

DataManager* PauseUI::Data() {
    GameManager* game = GameManager::Instance.get();
    return game ? game->DataManager.get() : nullptr;
}

void PauseUI::OnEnable() {
    FadeInDimmer();
    if (BackGround) {
        // Starts from zero at each enable, because the previous opening left the scale at one.
        BackGround->SetLocalScale(Vector3::zero());
        DOScale(BackGround.get(), Vector3::one(), backGroundAnimationtime).SetEase(backGroundanimation);
    }
    ShowSwitches();
    if (ReturnButton) {
        // The first play of room 1 cannot be left: the player finishes it first.
        DataManager* data = Data();
        bool firstRoomUnfinished = false;
        // Shut only while the current level is 1 and 1 is missing from the finished list. A replay
        // of room 1 can be left, and so can any room when there is no data manager.
        if (data && data->CurrentLevelId() == 1) {
            const auto& finished = data->FinishLevels();
            firstRoomUnfinished = std::find(finished.begin(), finished.end(), 1) == finished.end();
        }
        ReturnButton->interactable = !firstRoomUnfinished;
    }
}

void PauseUI::FadeInDimmer() {
    if (!Panel) return;
    Image* dimmer = Panel.get();
    dimmer->color.a = 0.0f;
    // The getter gives a constant 0, so the fade runs from 0 to totalTranspent (0.85 by default)
    // whatever alpha the image had.
    Tweens::To<float>(
        dimmer, [] { return 0.0f; }, [dimmer](float a) { dimmer->color.a = a; }, totalTranspent,
        oPenAnimationtime)
        .SetEase(oPenAnimation);
}

void PauseUI::ShowSwitch(Transform* on, Transform* off, bool isOn) {
    if (on) on->gameObject()->SetActive(isOn);
    if (off) off->gameObject()->SetActive(!isOn);
}

void PauseUI::ShowSwitches() {
    DataManager* data = Data();
    if (!data) return;
    ShowSwitch(Sound.get(), SoundOff.get(), data->Sound());
    ShowSwitch(BGM.get(), BGMOff.get(), data->BGM());
    ShowSwitch(Vibrates.get(), VibratesOff.get(), data->VIBRATES());
}

void PauseUI::HomeClick() {
    LevelManager::Instance().ReturenToMap().Forget();
    MusicController::Click();
    Close().Forget();
}

void PauseUI::ClousePanelCliclk() {
    MusicController::Click();
    Close().Forget();
}

void PauseUI::FlipSwitch(const char* logLine, bool (DataManager::*get)() const,
                         void (DataManager::*set)(bool), Transform* on, Transform* off) {
    DataManager* data = Data();
    if (!data) return;
    Debug::Log(logLine);
    (data->*set)(!(data->*get)());
    // Reads the setting back instead of reusing the inverted value, so the icons match what the
    // data manager now holds.
    ShowSwitch(on, off, (data->*get)());
    MusicController::Click();
}

void PauseUI::SoundClick() {
    FlipSwitch("SoundClick", &DataManager::Sound, &DataManager::SetSound, Sound.get(), SoundOff.get());
}

void PauseUI::MusicClick() {
    FlipSwitch("MusicClick", &DataManager::BGM, &DataManager::SetBGM, BGM.get(), BGMOff.get());
}

void PauseUI::VibratesClick() {
    FlipSwitch("VibratesClick", &DataManager::VIBRATES, &DataManager::SetVIBRATES, Vibrates.get(),
               VibratesOff.get());
}

}  // namespace th
