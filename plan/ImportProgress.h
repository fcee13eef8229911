#pragma once
// Progress of an import that may run over thousands of lines. The callback gets the work
// done and the whole work and returns false when the user cancelled; the import then
// rolls back whatever it had started to write and throws ImportCancelled.
#include <QtGlobal>
#include <functional>

namespace kes::plan {

using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

struct ImportCancelled
{
};

// Calls `progress` at most every `step` units of work; throws ImportCancelled on a cancel.
class ProgressTicker
{
public:
    ProgressTicker(const ImportProgress &progress, qint64 total, qint64 step = 200)
        : m_progress(progress), m_total(total), m_step(step > 0 ? step : 1)
    {
    }
    void tick(qint64 done)
    {
        if (m_progress && (done % m_step == 0 || done == m_total) && !m_progress(done, m_total))
            throw ImportCancelled{};
    }

private:
    const ImportProgress &m_progress;
    qint64 m_total;
    qint64 m_step;
};

} // namespace kes::plan
