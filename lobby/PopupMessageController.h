#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/net/client/NetworkTypes.h"

class Image;
class Text;

// The messages of the main menu's pop-up box; there is no value 0.
enum class PopupMessageType : int32_t {
    LoginErrorNoInternet = 1,
    LoginErrorBadWordsInNickname = 2,
    GameErrorPlayerLeave = 3,
    LoginErrorNicknameTooLong = 4,
    RoomErrorNoFreeName = 5,
    RoomErrorFull = 6,
    RoomErrorClosed = 7,
    RoomErrorNotFound = 8,
    RoomErrorJoinFailed = 9,
    LoginErrorBadServer = 10,
    LoginErrorNoServer = 11,
};

// The one pop-up message box of the main menu. A second message replaces the text of the first.
class PopupMessageController : public Component {
public:
    // The localisation key of a message; "" for a value outside the enumeration.
    static std::string_view KeyOf(PopupMessageType type);
    // The message that says why joining a room failed with `code`.
    static PopupMessageType JoinFailure(ErrorCode code);

    void Fields(FieldVisitor& fields) override;
    void Bind(Operations& ops) override;

    // Shows the localised text of `type` in the box, over the background image, scaling in.
    void ShowMessage(PopupMessageType type);
    // Hides the box and its background.
    void Close();

private:
    void ShowMessageRPC(int32_t type) { ShowMessage(static_cast<PopupMessageType>(type)); }

    Ref<Text> _message;
    Ref<Image> _backgroundImage;
    Ref<GameObject> _panelObject;
};
