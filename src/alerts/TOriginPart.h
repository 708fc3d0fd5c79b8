#pragma once

#include <QString>

// The sender and server side of one message.
struct TOriginPart
{
    bool authenticate = true; // log in with user id and password (AUTH LOGIN)
    QString from;             // "\"Sender Name\" address"
    QString userId;
    QString password;
    QString host;
    int port = 587;
    bool log = false; // write the conversation to the mail log (test messages)
};
