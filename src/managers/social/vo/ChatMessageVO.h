#pragma once

#include "rt/lang/Value.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace managers::vo {

// The base record of a chat message, alliance and global alike. Times are
// server seconds; the creation time stays NaN until a reply sets it.
class ChatMessageVO {
public:
    ChatMessageVO() = default;
    virtual ~ChatMessageVO();

    const std::string& content() const { return m_Content; }
    // Server seconds since the message was written (NaN while its time is unset).
    double secondsAgo() const;
    // Nobody in the base: the kinds of chat know their authors.
    virtual std::string authorName() const { return std::string(); }

    int32_t m_Id = 0;
    int32_t m_Type = 0;
    int32_t m_SubType = 0;
    int32_t m_AuthorId = 0;
    std::string m_Content;
    // The text as received, while a kind of chat shows another in m_Content.
    std::string m_OriginalContent;
    // A second id the message carries ("other_id").
    int32_t m_OtherId = 0;
    double m_CreationTime = NAN;
    // JSON text of extra parameters, and its parse (null until parsed).
    std::string m_Params;
    rt::Value m_ParamsObj = rt::Value::null();
};

} // namespace managers::vo
