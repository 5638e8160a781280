#include "framework/ui/DialogQueue.h"

#include <algorithm>

#include "framework/core/QuillonEngine.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace Quillon::UI {

void DialogQueue::Ask(IDialog& dialog) {
    if (m_open == &dialog || IsWaiting(dialog)) return;
    m_waiting.push_back(&dialog);
}

void DialogQueue::Withdraw(IDialog& dialog) {
    m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), &dialog), m_waiting.end());
    if (m_open == &dialog) m_open = nullptr;
}

bool DialogQueue::IsWaiting(const IDialog& dialog) const {
    return std::find(m_waiting.begin(), m_waiting.end(), &dialog) != m_waiting.end();
}

void DialogQueue::InitSystem() {
    m_waiting.clear();
    m_open = nullptr;
    m_holdAsked = false;
}

void DialogQueue::UpdateSystem(float) {
    // One scene update lies between two of these: a hold asked in it counts once.
    const bool held = m_holdAsked;
    m_holdAsked = false;
    if (m_open && !m_open->IsDialogOpen()) m_open = nullptr;
    if (m_open && Object()) {
        Platform::Input& input = GetWorld().GetInput();
        if (input.BackPending()) {
            input.TakeBack();
            IDialog* closing = m_open;
            m_open = nullptr;
            closing->CloseDialog();
        }
    }
    if (m_open || held || m_waiting.empty()) return;
    m_open = m_waiting.front();
    m_waiting.pop_front();
    m_open->OpenDialog();
}

void DialogQueue::OnChangeScene(int) {
    // A dialog asked for in one scene is not shown over the next; what is open
    // stays (the systems' dialogs outlive scenes) until it closes.
    m_waiting.clear();
}

DialogQueue* DialogQueue::Find() {
    Core::QuillonEngine* engine = Core::QuillonEngine::Instance();
    return engine ? engine->GetSystem<DialogQueue>() : nullptr;
}

void OpenWhenFree(IDialog& dialog) {
    if (DialogQueue* queue = DialogQueue::Find())
        queue->Ask(dialog);
    else
        dialog.OpenDialog();
}

}  // namespace Quillon::UI
