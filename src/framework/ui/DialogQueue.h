// One dialog on screen at a time. A dialog (the rate prompt, the cross-promotion
// popup) asks to open; the queue opens it once no other dialog is open and nothing
// holds the screen, in the order asked. A scene holds the screen while an intro plays
// or a panel is shown, by calling Hold() in each of those frames. The back key closes
// the open dialog.
#pragma once
#include <deque>

#include "framework/core/ISystem.h"
#include "platform/SceneObject.h"

namespace Quillon::UI {

class IDialog {
public:
    virtual ~IDialog() = default;
    virtual bool IsDialogOpen() const = 0;
    virtual void OpenDialog() = 0;
    // What the dialog's own close button does.
    virtual void CloseDialog() = 0;
};

class DialogQueue : public Platform::Component<DialogQueue>, public Core::ISystem {
public:
    // Opens the dialog at the first frame it may; asking again while it waits or is
    // open changes nothing.
    void Ask(IDialog& dialog);
    // No longer wanted (a dialog that is gone, or hidden by its owner).
    void Withdraw(IDialog& dialog);
    // Nothing opens in this frame (an intro, a panel).
    void Hold() { m_holdAsked = true; }
    bool AnyOpen() const { return m_open != nullptr; }
    bool IsWaiting(const IDialog& dialog) const;

    void InitSystem() override;
    void StartSystem(Core::QuillonEngine&) override {}
    void UpdateSystem(float dt) override;
    void OnChangeScene(int) override;
    void OnApplicationPause(bool) override {}

    // The queue of the running engine, if it has one.
    static DialogQueue* Find();

private:
    std::deque<IDialog*> m_waiting;
    IDialog* m_open = nullptr;
    bool m_holdAsked = false;
};

// Asks the running engine's queue, or opens at once where there is none (a test
// world, a tool).
void OpenWhenFree(IDialog& dialog);

}  // namespace Quillon::UI
