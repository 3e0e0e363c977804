/*
 * Checks what outlives a server: accounts, tokens, games and chats in its data folder, the
 * database file beneath them, and the certificate authority used on the loopback address. The
 * server tests go through Restart, which changes the server under a client that keeps its accounts
 * and tokens. The database and certificate tests need no server: they open, close and reopen files
 * in a temporary folder. In both groups the first user of the files is stopped or destroyed before
 * the next one opens them.
 */
#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "localserver/GameServerFixture.h"
#include "localserver/LoopbackCertificate.h"
#include "localserver/WorldDatabase.h"

namespace {

using Callback = ApiManager::Callback;
using nlohmann::json;

constexpr const char* kTopicId = "a3e5b7c9-1d2f-4a6b-8c0e-2f4a6c8e0b13";

class PersistenceTest : public GameServerFixture {
protected:
    // Stops the running server and starts another on the same folder (or,
    // fresh, on an emptied one); the client talks to the new one.
    void Restart(bool fresh = false) {
        // The fixture's server is stopped before another one starts on its folder. On a second
        // Restart the earlier replacement is destroyed by the assignment below, again before
        // Start.
        server.Stop();
        restarted = std::make_unique<localserver::GameServer>(
            localserver::SeedData::Load(localserver::SeedData::DefaultFolder()),
            localserver::ServerSettings{.dataFolder = serverFolder.path(), .fresh = fresh});
        ASSERT_TRUE(restarted->Start());
        ApiManager::SetApiUrl(restarted->baseUrl());
    }
    // Returns the status code whatever it is, 401 for a refused password included, which is why it
    // uses Call and not Ok.
    long SignInCode(const std::string& email, const std::string& password) {
        return Call([&](Callback done) { ApiManager::RequestEmailLogin(email, password, done); })
            .ResponseApiData.Code;
    }

    // Empty until the first Restart, after which it owns the server the client talks to.
    std::unique_ptr<localserver::GameServer> restarted;
};

TEST_F(PersistenceTest, APlayerWhoSignedUpYesterdaySignsInToday) {
    const Account bob = SignUp("bob@quiz.example", "bobs-secret");
    const Account ann = SignUp("ann@quiz.example", "anns-secret");
    const std::string gameId =
        Ok([&](Callback done) { ApiManager::RequestStartGame(bob.id, kTopicId, done); })["id"];
    // Ann signed up last, so she is the challenger and this is her turn. Bob's stays open across
    // the restart.
    PlayTurn(gameId);
    Ok([&](Callback done) {
        ApiManager::RequestSendChatMessage(bob.id, "see you <b>tomorrow</b>", done);
    });
    // Taken after the turn and the message, so it holds whatever they did to the wallet and can be
    // compared directly.
    const json walletBefore =
        Ok([&](Callback done) { ApiManager::RequestUserCurrencies(ann.id, done); });

    Restart();

    EXPECT_EQ(SignInCode("ann@quiz.example", "anns-secret"), 200);
    // A wrong password must still fail, otherwise the 200 above would prove nothing about the
    // stored one.
    EXPECT_EQ(SignInCode("ann@quiz.example", "wrong-one"), 401);
    // The token the client kept from yesterday still works, as do the records.
    SignInAs(ann);
    EXPECT_EQ(Ok([&](Callback done) { ApiManager::RequestUserCurrencies(ann.id, done); })["coins"],
              walletBefore["coins"]);
    const json game = Ok([&](Callback done) { ApiManager::RequestGame(gameId, done); });
    EXPECT_EQ(game["challenger_state"], "waiting");
    EXPECT_EQ(game["challengee_state"], "challenged");

    // Bob takes his turn on the restarted server: the questions are the same.
    SignInAs(bob);
    const json chat = Ok([&](Callback done) { ApiManager::RequestReadChat(ann.id, done); });
    ASSERT_EQ(chat["items"].size(), 1u);
    // The markup comes back character for character, neither escaped nor stripped on its way
    // through the disk.
    EXPECT_EQ(chat["items"][0]["message"], "see you <b>tomorrow</b>");
    // Bob's side is still "challenged", so he accepts before he plays.
    Ok([&](Callback done) { ApiManager::RequestAcceptGame(gameId, done); });
    const json settled = PlayTurn(gameId);
    EXPECT_EQ(settled["challenger_state"], "fighting");
    EXPECT_EQ(settled["challenger_result"], "tie");
}

TEST_F(PersistenceTest, TheFreshSwitchStartsFromAnEmptyWorld) {
    SignUp("ann@quiz.example", "anns-secret");
    Restart(/*fresh=*/true);
    EXPECT_EQ(SignInCode("ann@quiz.example", "anns-secret"), 401);
    // The same address can be registered again, so nothing of the old account is left.
    SignUp("ann@quiz.example", "new-secret");
    // A restart without the switch keeps the new account: the folder is emptied for the one start
    // that asks for it.
    Restart();
    EXPECT_EQ(SignInCode("ann@quiz.example", "new-secret"), 200);
}

TEST_F(PersistenceTest, AnAccountDeletedStaysDeleted) {
    SignUp("bob@quiz.example", "bobs-secret");
    SignUp("ann@quiz.example", "anns-secret");
    // Deletes Ann, who is signed in. Bob is there to show that the deletion takes no one else
    // along.
    Ok([](Callback done) { ApiManager::RequestAccountDelete(done); });
    Restart();
    EXPECT_EQ(SignInCode("ann@quiz.example", "anns-secret"), 401);
    EXPECT_EQ(SignInCode("bob@quiz.example", "bobs-secret"), 200);
}

TEST(WorldDatabase, KeepsExactlyTheListsItWasLastGiven) {
    testsupport::TempFolder folder;
    const std::string path = folder.path() + "/world.sqlite3";
    using World = localserver::WorldDatabase::World;
    // The length 12 is 5 for "bytes", 1 for the zero byte and 6 for "inside". Without it the
    // string would end at the zero byte, and the test would not show that binary values survive.
    const World first = {{"games", {{"g1", "one"}, {"g2", "two"}, {"g3", "three"}}},
                         {"players", {{"p1", std::string("bytes\0inside", 12)}}}};
    // Against the first world g2 is gone, g3 has changed and now stands before g1, and p2 is new,
    // so one Sync has to delete, update and insert. p1 stays as it was.
    const World second = {{"games", {{"g3", "three, changed"}, {"g1", "one"}}},
                          {"players", {{"p1", std::string("bytes\0inside", 12)}, {"p2", "new"}}}};
    {
        // The inner block closes this database before the file is opened again, so the comparison
        // below reads what reached the disk.
        localserver::WorldDatabase database;
        ASSERT_TRUE(database.Open(path, false)) << database.lastError();
        EXPECT_TRUE(database.Load().empty());
        ASSERT_TRUE(database.Sync(first));
        ASSERT_TRUE(database.Sync(second));
    }
    localserver::WorldDatabase reopened;
    ASSERT_TRUE(reopened.Open(path, false));
    EXPECT_EQ(reopened.Load(), second);
    localserver::WorldDatabase emptied;
    // The second argument asks for an empty start: the same file that just gave back the second
    // world now loads nothing.
    ASSERT_TRUE(emptied.Open(path, true));
    EXPECT_TRUE(emptied.Load().empty());
}

TEST(WorldDatabase, AFileThatIsNoDatabaseIsRefused) {
    testsupport::TempFolder folder;
    const std::string path = folder.path() + "/world.sqlite3";
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before Open reads it.
    std::ofstream(path) << "this is not a database, it is a shopping list";
    localserver::WorldDatabase database;
    EXPECT_FALSE(database.Open(path, false));
    EXPECT_FALSE(database.lastError().empty());
}

TEST(LoopbackCertificate, AKeptAuthorityIsTheSameNextRunAndItsKeyIsPrivate) {
    testsupport::TempFolder folder;
    std::string firstPem;
    {
        // Destroyed at the end of the block as at the end of a run, so the second object must find
        // the authority in the folder.
        localserver::LoopbackCertificate first(folder.path());
        firstPem = first.caPem();
        EXPECT_EQ(first.caFile(), folder.path() + "/ca.pem");
    }
    struct stat key {};
    ASSERT_EQ(stat((folder.path() + "/ca-key.pem").c_str(), &key), 0);
    // The mask removes the file type bits from the mode. What remains, 0600, lets the owner read
    // and write and gives nobody else access.
    EXPECT_EQ(key.st_mode & 0777, 0600u);

    localserver::LoopbackCertificate second(folder.path());
    EXPECT_EQ(second.caPem(), firstPem);
    // The file stays for the client, and this run's server certificate is
    // signed by the kept authority.
    EXPECT_TRUE(std::ifstream(second.caFile()).good());
    // The BIO reads straight from firstPem without copying it, so the string has to stay unchanged
    // until the certificate has been parsed.
    BIO* bio = BIO_new_mem_buf(firstPem.data(), static_cast<int>(firstPem.size()));
    std::unique_ptr<X509, decltype(&X509_free)> authority(
        PEM_read_bio_X509(bio, nullptr, nullptr, nullptr), X509_free);
    BIO_free(bio);
    ASSERT_TRUE(authority);
    // X509_verify gives 1 for a good signature, 0 for a bad one and a negative value on error, so
    // the result is compared with 1 and not taken as true or false. The public key still belongs
    // to the certificate and is not freed here.
    EXPECT_EQ(X509_verify(second.serverCertificate(), X509_get0_pubkey(authority.get())), 1);
}

}  // namespace
