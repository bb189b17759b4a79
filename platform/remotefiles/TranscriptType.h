#pragma once

// What a transcript line is; the numbers are kept by the transcript views.
enum class TranscriptType
{
    Text = 0,     // information from the transfer itself
    Received = 1, // a reply or header from the server
    Sent = 2,     // a command or header to the server
};
