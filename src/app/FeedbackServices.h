#pragma once

class FeedbackPromptManager;

// Hands the feedback rules their settings (from the shared settings store) and the shared
// usage-data client: its flag, whether it has a service, and the events to post.
namespace FeedbackServices {
void install(FeedbackPromptManager &manager);
} // namespace FeedbackServices
