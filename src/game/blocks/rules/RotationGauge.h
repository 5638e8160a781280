// The rotation gauge: placements feed it, each full gauge earns one rotation.
// Float arithmetic on purpose: the fill rises with the frame time and earned
// units beyond one rotation carry over.
#pragma once

namespace Fernwick::Blocks {

class RotationGauge {
public:
    void InitRotator() {
        m_count = 0;
        m_gaugeCount = 0.0f;
        m_gaugeProgress = 0.0f;
        m_isGaugeIncreaseAnimated = false;
    }

    void AddGauge(float inc) {
        m_isGaugeIncreaseAnimated = true;
        m_gaugeCount += inc;
    }

    // One frame; the fill rises one full gauge per second. Returns the rotations
    // earned in this frame (0 or 1) so the view can play its effects.
    int UpdateRotator(float dt) {
        int earned = 0;
        if (m_isGaugeIncreaseAnimated && m_gaugeCount > m_gaugeProgress) {
            m_gaugeProgress += dt;
            if (m_gaugeProgress >= 1.0f) {
                UpdateCount(1);
                earned = 1;
                m_gaugeCount -= 1.0f;
                m_gaugeProgress = 0.0f;
            }
            if (m_gaugeCount <= m_gaugeProgress) {
                m_isGaugeIncreaseAnimated = false;
                m_gaugeProgress = m_gaugeCount;
            }
        }
        return earned;
    }

    // Runs frames of `dt` until the fill stops rising; returns the rotations earned.
    int Settle(float dt) {
        int earned = 0;
        for (int guard = 0; m_isGaugeIncreaseAnimated && guard < kMaxSettleFrames; ++guard) earned += UpdateRotator(dt);
        return earned;
    }

    void UpdateCount(int delta) { m_count += delta; }
    // The gauge as it stood (a resumed game's).
    void Restore(int count, float gaugeCount, float fill, bool rising) {
        m_count = count;
        m_gaugeCount = gaugeCount;
        m_gaugeProgress = fill;
        m_isGaugeIncreaseAnimated = rising;
    }
    bool CanRotate() const { return m_count > 0; }

    int Count() const { return m_count; }
    float GaugeCount() const { return m_gaugeCount; }
    float Fill() const { return m_gaugeProgress; }  // what the gauge picture shows, 0 to 1
    bool IsRising() const { return m_isGaugeIncreaseAnimated; }

private:
    static constexpr int kMaxSettleFrames = 1 << 20;
    int m_count = 0;
    float m_gaugeCount = 0.0f;
    float m_gaugeProgress = 0.0f;
    bool m_isGaugeIncreaseAnimated = false;
};

}  // namespace Fernwick::Blocks
