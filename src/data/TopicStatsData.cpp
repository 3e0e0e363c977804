/*
 * Binds one topic's statistics to their JSON keys. WasShown has no entry, so reading an answer
 * into a record does not reset it, and it is left out of what the schema writes.
 */
#include "data/TopicStatsData.h"

const JsonSchema<TopicStatsData>& TopicStatsData::Schema() {
    static const JsonSchema<TopicStatsData> schema =
        JsonSchema<TopicStatsData>()
            .Member("topic_id", &TopicStatsData::topic_id)
            .Member("topic_title", &TopicStatsData::topic_title)
            .Member("topic_image_square", &TopicStatsData::topic_image_square)
            .Member("questions_guessed", &TopicStatsData::questions_guessed)
            .Member("correctness", &TopicStatsData::correctness)
            .Member("topic_rankings", &TopicStatsData::topic_rankings)
            .Member("eligible", &TopicStatsData::eligible);
    return schema;
}
