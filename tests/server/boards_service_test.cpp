// The score service on 127.0.0.1 over a database of its own: what it accepts, what it
// refuses and why, and what its boards answer.
#include <gtest/gtest.h>

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "game/services/BoardsProtocol.h"
#include "tests/server/BoardsWorld.h"

namespace {
using test::Posted;

// Talks to a score service over HTTP and checks status, reason and stored rows for good, forged,
// repeated and too frequent submissions, for the boards' order and for calls from web pages. Most
// tests take one genuine run, edit its recording or its body with replaced, and sign the result
// again, so that the refusal comes from the edit and not from a broken signature. Each test has
// its own database and service, with caps and limits lowered where it needs to reach them. The
// order test writes its rows straight into the tables, and the web page test uses a plain HTTP
// client to set its own headers.
BoardsClient::Answer post(const std::string& address, const Posted& p) {
    return BoardsClient(address).post("/v1/scores", p.body, p.signature);
}

nlohmann::json json(const BoardsClient::Answer& a) { return nlohmann::json::parse(a.body); }

// Changes the first match only. A missing `from` fails the test instead of passing unnoticed,
// since the case would otherwise send an unedited text and prove nothing.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A body signed as it stands, whatever it holds.
Posted signedBody(const PlayerKey& key, const std::string& body) {
    // The signature covers the exact bytes of the body, so any edit has to come before this call.
    // The id stays empty because the body may not hold one.
    return Posted{"", body, boards::sign(key.privateKey, body)};
}
} // namespace

TEST(BoardsService, RefusesEveryForgeryWithItsOwnStatusAndReasonAndStoresNothing) {
    test::TempDir dir;
    test::BoardsDatabase db;
    boards::ServiceConfig config;
    // The caps are set so that the genuine run fits: it ends at frame 403 of the 1000 allowed, and
    // its recording has to stay below 32 KiB.
    config.maxBody = 64 << 10;
    config.maxRecording = 32 << 10;
    config.verifier.maxFrames = 1000;
    test::ServiceInProcess service(db, dir, config);
    const test::PlayedRun run = test::plainRun();
    ASSERT_EQ(run.score, 531);
    const PlayerKey ada = test::newPlayer(), bea = test::newPlayer();
    const std::string& fingerprint = service.service().fingerprint();

    Posted wrongSignature = test::submission(ada, "normal", run.score, run.recording);
    // Swaps one digit for another that is sure to differ: '0' becomes '1' and anything else
    // becomes '0'. The signature keeps its length, so it is wrong in value and not in form.
    wrongSignature.signature[10] = wrongSignature.signature[10] == '0' ? '1' : '0';
    Posted otherPlayer = test::submission(ada, "normal", run.score, run.recording);
    // The body now names Bea but is signed with Ada's key. The signature matches the bytes, yet
    // not the player they claim to come from.
    otherPlayer = signedBody(ada, replaced(otherPlayer.body, ada.playerId, bea.playerId));
    struct Case {
        const char* what;
        Posted posted;
        int status;
        const char* reason;
    };
    // The edited recordings go through test::submission, which signs them as they are, so they get
    // past the signature check and are refused for their content. The two oversized cases pass
    // their caps by padding alone: 34 KiB against 32 for a recording, 100 KiB against 64 for a
    // body.
    const Case cases[] = {
        {"a run's input edited so that it fails to parse",
         test::submission(ada, "normal", run.score, replaced(run.recording, "click SkipButton", "clack SkipButton")), 422, "edited"},
        {"the run's end cut out of the recording",
         test::submission(ada, "normal", run.score, replaced(run.recording, "400 click SkipButton\n", "")), 422, "edited"},
        {"a score above the recording's", test::submission(ada, "normal", run.score + 1, run.recording), 422, "score-differs"},
        {"a normal run sent to the pro board", test::submission(ada, "pro", run.score, run.recording), 422, "board-differs"},
        {"another build's recording",
         test::submission(ada, "normal", run.score, replaced(run.recording, fingerprint, "0123456789abcdef/0123456789abcdef")),
         422, "other-build"},
        {"a session started in a run rather than at the menu",
         test::submission(ada, "normal", run.score, replaced(run.recording, "scene Menu", "scene Scene_N")), 422, "edited"},
        {"a session started at a faster pace",
         test::submission(ada, "normal", run.score, replaced(run.recording, "scene Menu", "scene Menu\ntime-scale 3")), 422,
         "edited"},
        {"a recording longer than any run played",
         test::submission(ada, "normal", run.score, replaced(run.recording, "end 403", "end 5000")), 422, "too-long"},
        {"a wrong signature", wrongSignature, 401, "bad-signature"},
        {"another player's id", otherPlayer, 401, "bad-signature"},
        {"a recording over its cap", test::submission(ada, "normal", run.score, run.recording + std::string(34 << 10, 'x')), 413,
         "too-large"},
        {"a body over its cap", signedBody(ada, std::string(100 << 10, ' ')), 413, "too-large"},
        {"a body that is not JSON", signedBody(ada, "{\"board\": "), 400, "bad-request"},
        {"a submission id that is not one",
         signedBody(ada, replaced(test::submission(ada, "normal", run.score, run.recording).body, "\"submission\":\"",
                                  "\"submission\":\"x")),
         400, "bad-request"},
    };
    // All cases go to the same service one after the other, so a refusal must also leave it able
    // to answer the next.
    for (const Case& c : cases) {
        BoardsClient::Answer a = post(service.address(), c.posted);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        EXPECT_EQ(a.reason(), c.reason) << c.what << ": " << a.body;
        EXPECT_FALSE(a.message().empty()) << c.what;
    }
    EXPECT_EQ(db.count("SELECT count(*) FROM scores"), 0);
    // A refused submission must not leave its sender behind as a player either.
    EXPECT_EQ(db.count("SELECT count(*) FROM players"), 0);
    EXPECT_EQ(db.count("SELECT count(*) FROM best"), 0);

    // The genuine run is still accepted afterwards.
    BoardsClient::Answer genuine = post(service.address(), test::submission(ada, "normal", run.score, run.recording));
    // Several refused cases carried this very recording, with a wrong score or for the wrong
    // board. Acceptance here shows that a refusal does not use a recording up; otherwise the
    // answer would be 409.
    EXPECT_EQ(genuine.status, 201) << genuine.body;
}

TEST(BoardsService, ASubmissionSentTwiceIsStoredOnceAndTheSameRunCannotBeSubmittedAgain) {
    test::TempDir dir;
    test::BoardsDatabase db;
    test::ServiceInProcess service(db, dir);
    const test::PlayedRun run = test::plainRun();
    const PlayerKey ada = test::newPlayer(), bea = test::newPlayer();
    // Kept whole, because a repeat is recognised only if the same id comes back with the same
    // content.
    const Posted first = test::submission(ada, "normal", run.score, run.recording, "Ada");

    BoardsClient::Answer a = post(service.address(), first);
    ASSERT_EQ(a.status, 201) << a.body;
    EXPECT_EQ(json(a)["status"], "accepted");
    EXPECT_EQ(json(a)["rank"], 1);
    EXPECT_EQ(json(a)["duplicate"], false);
    BoardsClient::Answer again = post(service.address(), first);
    // A repeat is a success, not an error: 200 in place of 201 tells a sender that lost the first
    // answer that its score is stored.
    EXPECT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(json(again)["duplicate"], true);

    // Another player with a copy of the same recording, and the same id holding another score.
    BoardsClient::Answer copied = post(service.address(), test::submission(bea, "normal", run.score, run.recording));
    // The id and the player are new here, so it is the recording alone that gives the copy away.
    EXPECT_EQ(copied.status, 409);
    EXPECT_EQ(copied.reason(), "already-submitted");
    Posted reused = first;
    // Same id, other content, signed anew. The score no longer fits the recording either, so
    // id-taken instead of score-differs shows that the id is looked at first.
    reused = signedBody(ada, replaced(first.body, "\"score\":531", "\"score\":532"));
    BoardsClient::Answer taken = post(service.address(), reused);
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(taken.reason(), "id-taken");

    EXPECT_EQ(db.count("SELECT count(*) FROM scores"), 1);
    EXPECT_EQ(db.count("SELECT count(*) FROM scores WHERE submission_id = '" + first.id + "'"), 1);
}

TEST(BoardsService, TheTopAndAPlayersRankComeInScoreOrderWithTiesToTheEarlier) {
    test::TempDir dir;
    test::BoardsDatabase db;
    test::ServiceInProcess service(db, dir);
    boards::ScoreDatabase sql(db.conninfo());
    // Five players straight into the tables: the order is the boards' business, not the verifier's.
    sql.execute(
        "INSERT INTO players (player_id, name) SELECT lpad(i::text, 64, '0'), 'P' || i FROM generate_series(1, 5) i;"
        "INSERT INTO best (board, player_id, score, achieved_at) VALUES "
        "('normal', lpad('1', 64, '0'), 300, '2026-01-01 10:00Z'), ('normal', lpad('2', 64, '0'), 900, '2026-01-01 10:00Z'),"
        "('normal', lpad('3', 64, '0'), 300, '2026-01-01 09:00Z'), ('normal', lpad('4', 64, '0'), 50, '2026-01-01 10:00Z'),"
        "('pro', lpad('5', 64, '0'), 7000, '2026-01-02 10:00Z');");
    BoardsClient client(service.address());

    BoardsClient::Answer top = client.get("/v1/boards/normal?top=3");
    ASSERT_EQ(top.status, 200) << top.body;
    const nlohmann::json entries = json(top)["entries"];
    std::vector<std::pair<std::string, int64_t>> shown;
    for (const auto& e : entries) shown.emplace_back(e["name"], e["score"]);
    // P3 and P1 both have 300, and P3 comes first for reaching it at 09:00, an hour earlier. P4
    // with 50 is the fourth and is cut off by top=3.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int64_t>>{{"P2", 900}, {"P3", 300}, {"P1", 300}}));
    // The list numbers its rows one by one, so P1 is third here although the player's own rank
    // below is 2.
    EXPECT_EQ(entries[2]["rank"], 3);
    EXPECT_EQ(entries[0]["achievedAt"], "2026-01-01T10:00:00Z");

    struct Rank {
        const char* board;
        int player;
        int status;
        int64_t best, rank;
    };
    // A player's rank is one more than the number of higher scores. P1 and P3 have only the 900
    // above them and share rank 2; P4 has three scores above and is 4, so no one is 3. P1 has no
    // score on the pro board, which is answered with 404.
    for (const Rank& r : {Rank{"normal", 2, 200, 900, 1}, Rank{"normal", 1, 200, 300, 2}, Rank{"normal", 3, 200, 300, 2},
                          Rank{"normal", 4, 200, 50, 4}, Rank{"pro", 5, 200, 7000, 1}, Rank{"pro", 1, 404, 0, 0}}) {
        // Builds the same id as lpad in the insert: 63 zeros and one digit make 64 characters,
        // which works for players 1 to 9.
        std::string id = std::string(63, '0') + std::to_string(r.player);
        BoardsClient::Answer a = client.get(std::string("/v1/boards/") + r.board + "/players/" + id);
        ASSERT_EQ(a.status, r.status) << r.board << " " << r.player << ": " << a.body;
        if (r.status != 200) {
            EXPECT_EQ(a.reason(), "no-score");
            continue;
        }
        EXPECT_EQ(json(a)["best"], r.best) << r.player;
        EXPECT_EQ(json(a)["rank"], r.rank) << r.player;
    }

    // The count must be a plain number in range: 0 and 101 fall just outside it, and 1e3 must not
    // be read as 1 or as 1000. An unknown board and an unknown path are both 404 and differ in
    // their reason.
    for (const auto& [path, status, reason] : std::vector<std::tuple<std::string, int, std::string>>{
             {"/v1/boards/normal?top=0", 400, "bad-request"},
             {"/v1/boards/normal?top=101", 400, "bad-request"},
             {"/v1/boards/normal?top=1e3", 400, "bad-request"},
             {"/v1/boards/weekly", 404, "no-board"},
             {"/v1/nothing", 404, "not-found"}}) {
        BoardsClient::Answer a = client.get(path);
        EXPECT_EQ(a.status, status) << path;
        EXPECT_EQ(a.reason(), reason) << path << ": " << a.body;
    }
}

TEST(BoardsService, TooManySubmissionsFromOnePlayerOrOneAddressAreAskedToWait) {
    test::TempDir dir;
    test::BoardsDatabase db;
    boards::ServiceConfig config;
    // At 0.01 a minute one more submission is earned after 100 minutes, so nothing is refilled
    // during the test and the bursts alone decide.
    config.playerPerMinute = 0.01;
    config.playerBurst = 2;
    config.addressPerMinute = 0.01;
    config.addressBurst = 4;
    test::ServiceInProcess service(db, dir, config);
    const test::PlayedRun run = test::plainRun();
    const PlayerKey ada = test::newPlayer(), bea = test::newPlayer();
    // Refused before anything is played, so the limits are all that is tested.
    auto send = [&](const PlayerKey& who) {
        return post(service.address(), test::submission(who, "normal", run.score, replaced(run.recording, "end 403", "end 999999")));
    };
    std::vector<std::pair<int, std::string>> answers;
    // Ada's first two use up her burst of 2 and her third is refused. Bea's first is the fourth
    // from this address, her second the fifth. That one is refused although she has one left of
    // her own, so Ada's refused third counted against the address's burst of 4 as well.
    for (const PlayerKey* who : {&ada, &ada, &ada, &bea, &bea}) {
        BoardsClient::Answer a = send(*who);
        answers.emplace_back(a.status, a.reason());
        // A wait of 0 seconds would invite the client to try again at once.
        if (a.status == 429) EXPECT_GE(a.retryAfter, 1) << a.body;
    }
    EXPECT_EQ(answers, (std::vector<std::pair<int, std::string>>{
                           {422, "too-long"}, {422, "too-long"}, {429, "rate-limited"}, {422, "too-long"}, {429, "rate-limited"}}));
}

TEST(BoardsService, APageOnAnAllowedOriginMayCallTheServiceAndNoOtherMay) {
    test::TempDir dir;
    test::BoardsDatabase db;
    const std::string page = "http://127.0.0.1:8080";
    boards::ServiceConfig config;
    config.allowedOrigins = {page};
    test::ServiceInProcess service(db, dir, config);
    // Shares the database with the first service, which does no harm here because no case stores
    // anything.
    test::ServiceInProcess closed(db, dir);  // the default: no page may
    struct Case {
        const char* what;
        bool toClosed;
        const char* method;
        const char* path;
        std::string origin;
        int status;
        bool allowed;
    };
    // `allowed` is about the header and not the status. A board is answered with 200 even to a
    // page that is not allowed, and the browser then keeps the answer from that page because the
    // header is missing. A preflight from such a page is refused outright with 403. The origin
    // must match as a whole, so one that merely begins with the allowed text is refused too.
    const Case cases[] = {
        {"the page reads a board", false, "GET", "/v1/boards/normal", page, 200, true},
        {"the page's preflight for a submission", false, "OPTIONS", "/v1/scores", page, 204, true},
        {"the page's refused submission, whose reason it must read", false, "POST", "/v1/scores", page, 400, true},
        {"another page reads a board", false, "GET", "/v1/boards/normal", "http://127.0.0.1:8081", 200, false},
        {"another page's preflight", false, "OPTIONS", "/v1/scores", "https://evil.example", 403, false},
        {"a page under the allowed one's name", false, "OPTIONS", "/v1/scores", page + ".evil.example", 403, false},
        {"no Origin at all (not a browser)", false, "GET", "/v1/boards/normal", "", 200, false},
        {"the page's preflight where no origin is allowed", true, "OPTIONS", "/v1/scores", page, 403, false},
    };
    for (const Case& c : cases) {
        const int port = std::stoi((c.toClosed ? closed : service).address().substr(17));
        httplib::Client client("127.0.0.1", port);
        httplib::Headers headers;
        // An empty origin stands for no header at all, which is not the same as sending an empty
        // one.
        if (!c.origin.empty()) headers.emplace("Origin", c.origin);
        const std::string method = c.method;
        // These two headers are what a browser adds when it asks beforehand whether a page may
        // post with this content type and signature header.
        if (method == "OPTIONS") {
            headers.emplace("Access-Control-Request-Method", "POST");
            headers.emplace("Access-Control-Request-Headers", "content-type,x-tavrune-signature");
        }
        // The body {} is JSON but no submission, hence the 400. The refusal must carry the origin
        // header like any other answer, or the page could not read its reason.
        httplib::Result r = method == "GET"    ? client.Get(c.path, headers)
                            : method == "POST" ? client.Post(c.path, headers, "{}", "application/json")
                                               : client.Options(c.path, headers);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
        // A missing header reads as an empty string, so this one comparison covers both sides: the
        // page's own origin sent back, or nothing.
        EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "") << c.what;
        EXPECT_FALSE(r->has_header("Access-Control-Allow-Credentials")) << c.what;
        // Browsers hide Retry-After from a page's script unless it is named here, and a page needs
        // it to know how long to wait after a 429 or 503.
        if (c.allowed) EXPECT_EQ(r->get_header_value("Access-Control-Expose-Headers"), "Retry-After") << c.what;
        if (c.allowed && std::string(c.method) == "OPTIONS") {
            // The preflight must list the signature header, because without that a browser would
            // not send the submission that follows.
            EXPECT_EQ(r->get_header_value("Access-Control-Allow-Methods"), "GET, POST") << c.what;
            EXPECT_EQ(r->get_header_value("Access-Control-Allow-Headers"), "Content-Type, X-Tavrune-Signature") << c.what;
        }
        if (c.status == 403) EXPECT_EQ(nlohmann::json::parse(r->body)["reason"], "origin-not-allowed") << c.what;
    }
}
