#pragma once
// A cell text parsed once as a mustache template and rendered for every row.
// Values are printed as they are: no HTML escaping, since the output is painted text.
#include <kainjow/mustache.hpp>

#include <QString>
#include <string>

namespace kes::reports {

namespace mstch = kainjow::mustache;

class CompiledText
{
public:
    explicit CompiledText(const QString &text) : m_text(text), m_tmpl(text.toStdString())
    {
        m_tmpl.set_custom_escape([](const std::string &s) { return s; });
        // A text without tags needs no rendering at all.
        m_plain = !text.contains(QLatin1String("{{"));
    }
    bool isValid() const { return m_tmpl.is_valid(); }
    QString errorMessage() const { return QString::fromStdString(m_tmpl.error_message()); }

    QString render(mstch::basic_context<std::string> &ctx)
    {
        if (m_plain)
            return m_text;
        return QString::fromStdString(m_tmpl.render(ctx));
    }

private:
    QString m_text;
    mstch::mustache m_tmpl;
    bool m_plain = false;
};

} // namespace kes::reports
