#pragma once

// How a composed mail ended.
enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };
