/*
 * Ties each lobby component class to the string by which scene data names it. The function only
 * fills the registry it is given and keeps nothing itself. The strings are the contract with the
 * data: a class can be renamed while its string stays, but changing a string means changing the
 * data that uses it. A new lobby component needs its header above and a line in the function.
 */
#include "lobby/LobbyComponents.h"

#include "lobby/AudioToggle.h"
#include "lobby/BotLevelChooser.h"
#include "lobby/ClickSound.h"
#include "lobby/ConnectedRegionText.h"
#include "lobby/CurrentRoomMenu.h"
#include "lobby/FindFriendsScript.h"
#include "lobby/GameConnectionMenuController.h"
#include "lobby/GamePropertiesMenu.h"
#include "lobby/HeroPropertiesMenu.h"
#include "lobby/HeroSkinPreviewController.h"
#include "lobby/HeroesDatabase.h"
#include "lobby/HiPlayerText.h"
#include "lobby/InputFieldHint.h"
#include "lobby/LoginMenu.h"
#include "lobby/MainMenuPanelsController.h"
#include "lobby/MusicPlayer.h"
#include "lobby/MyScreenCapture.h"
#include "lobby/PlayerListingCell.h"
#include "lobby/PlayerListingsMenu.h"
#include "lobby/PlayerSkinIcon.h"
#include "lobby/PopupMessageController.h"
#include "lobby/RoomListingCell.h"
#include "lobby/RoomListingsMenu.h"
#include "lobby/ServerField.h"
#include "lobby/SessionController.h"
#include "lobby/SoundController.h"
#include "lobby/TestAds.h"
#include "platform/engine/ComponentRegistry.h"

void RegisterLobbyComponents(ComponentRegistry& registry) {
    // LoginMenu and HeroSkinPreviewController look this one up in their scene by type; without it
    // a login only logs an error and the preview shows skin 0.
    registry.Register<SessionController>("SessionController");
    registry.Register<HeroesDatabase>("HeroesDatabase");
    registry.Register<PlayerSkinIcon>("PlayerSkinIcon");
    registry.Register<LoginMenu>("LoginMenu");
    registry.Register<MainMenuPanelsController>("MainMenuPanelsController");
    registry.Register<PopupMessageController>("PopupMessageController");
    registry.Register<ConnectedRegionText>("ConnectedRegionText");
    registry.Register<HiPlayerText>("HiPlayerText");
    registry.Register<InputFieldHint>("InputFieldHint");
    registry.Register<ServerField>("ServerField");
    registry.Register<GameConnectionMenuController>("GameConnectionMenuController");
    registry.Register<RoomListingsMenu>("RoomListingsMenu");
    registry.Register<RoomListingCell>("RoomListingCell");
    // LoginMenu arms the search through a static method, but the search itself runs only where a
    // scene holds an instance of this component.
    registry.Register<FindFriendsScript>("FindFriendsScript");
    registry.Register<CurrentRoomMenu>("CurrentRoomMenu");
    registry.Register<PlayerListingsMenu>("PlayerListingsMenu");
    registry.Register<PlayerListingCell>("PlayerListingCell");
    registry.Register<HeroPropertiesMenu>("HeroPropertiesMenu");
    registry.Register<GamePropertiesMenu>("GamePropertiesMenu");
    registry.Register<BotLevelChooser>("BotLevelChooser");
    registry.Register<HeroSkinPreviewController>("HeroSkinPreviewController");
    registry.Register<SoundController>("SoundController");
    registry.Register<MusicPlayer>("MusicPlayer");
    registry.Register<ClickSound>("ClickSound");
    // The one class here without a header of its own name in the list; its declaration comes in
    // through another of the headers above.
    registry.Register<ClickSoundController>("ClickSoundController");
    registry.Register<AudioToggle>("AudioToggle");
    registry.Register<TestAds>("TestAds");
    registry.Register<MyScreenCapture>("MyScreenCapture");
}
