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
        // Most table cells are one variable and nothing else ("{{stan_sr}}"): its value is
        // looked up and printed as it is, the same as the full renderer would print it.
        if (text.size() > 4 && text.startsWith(QLatin1String("{{")) && text.endsWith(QLatin1String("}}"))) {
            const QStringView name = QStringView(text).mid(2, text.size() - 4);
            bool simple = !name.startsWith(QLatin1Char('.'));
            for (QChar c : name)
                simple = simple && c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'));
            if (simple)
                m_variable = name.toString().toStdString();
        }
    }
    bool isValid() const { return m_tmpl.is_valid(); }
    QString errorMessage() const { return QString::fromStdString(m_tmpl.error_message()); }

    QString render(mstch::basic_context<std::string> &ctx)
    {
        if (m_plain)
            return m_text;
        if (!m_variable.empty()) {
            const mstch::data *v = ctx.get(m_variable);
            if (!v)
                return QString();
            if (v->is_string())
                return QString::fromStdString(v->string_value());
            if (!v->is_lambda() && !v->is_lambda2())
                return QString(); // false, an object or a list print nothing
        }
        // The renderer's own string stream costs more than most cells' rendering.
        Appender out;
        m_tmpl.render(ctx, out);
        return QString::fromStdString(out.text);
    }

private:
    struct Appender
    {
        std::string text;
        Appender &operator<<(const std::string &s)
        {
            text += s;
            return *this;
        }
    };

    QString m_text;
    mstch::mustache m_tmpl;
    std::string m_variable; // the one variable that is the whole text, or empty
    bool m_plain = false;
};

} // namespace kes::reports
