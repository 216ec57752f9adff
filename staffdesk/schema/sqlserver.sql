-- The tables of the customer and staff directory.

CREATE TABLE [CompanyList] (
    [CompanyID] int NOT NULL,
    [CompanyName] nvarchar(255) NULL,
    [CompanyNameRuby] nvarchar(255) NULL,
    [Branch] nvarchar(255) NULL,
    [BusinessID] int NULL,
    [PostNo] nvarchar(255) NULL,
    [PrefectureID] int NULL,
    [Address] nvarchar(255) NULL,
    [Tel] nvarchar(255) NULL,
    [Fax] nvarchar(255) NULL,
    [SpeedDial] int NULL,
    [CutoffDay] int NULL,
    [PaymentDay] int NULL,
    [AccountingCharge] nvarchar(100) NULL,
    [AccountingStation] nvarchar(100) NULL,
    [AccountingPostalCode] nvarchar(20) NULL,
    [AccountingPrefectureID] int NULL,
    [AccountingAddress] nvarchar(400) NULL,
    [AccountingTel] nvarchar(40) NULL,
    [AccountingFax] nvarchar(40) NULL,
    [AccountingFlags] int NULL,
    [TradingFlags] int NULL,
    [OptionFlags] int NULL,
    [CreatorID] int NULL,
    [CreatedDate] datetime NULL,
    [UpdaterID] int NULL,
    [UpdatedDate] datetime NULL,
    [StationList] nvarchar(max) NULL,
    [Comment] nvarchar(max) NULL,
    [ChargeCompanyName] nvarchar(400) NULL,
    [AccountingMemo] nvarchar(400) NULL,
    PRIMARY KEY ([CompanyID])
);

CREATE TABLE [UserList] (
    [UserID] int NOT NULL,
    [CompanyID] int NULL,
    [Name] nvarchar(255) NULL,
    [NameRuby] nvarchar(255) NULL,
    [Station] nvarchar(255) NULL,
    [Post] nvarchar(255) NULL,
    [MobilePhone] nvarchar(255) NULL,
    [SpeedDial] int NULL,
    [Email] nvarchar(255) NULL,
    [Account] nvarchar(255) NULL,
    [Password] nvarchar(255) NULL,
    [Comment] nvarchar(max) NULL,
    [CreatorID] int NULL,
    [CreatedDate] datetime NULL,
    [UpdaterID] int NULL,
    [UpdatedDate] datetime NULL,
    PRIMARY KEY ([UserID])
);

CREATE TABLE [Business] (
    [BusinessID] int NOT NULL,
    [IndexNum] int NULL,
    [Name] nvarchar(100) NULL,
    [NameRuby] nvarchar(100) NULL,
    [Deleted] tinyint NULL,
    PRIMARY KEY ([BusinessID])
);

CREATE TABLE [DistrictMaster] (
    [DistrictID] int NOT NULL,
    [District] nvarchar(100) NULL,
    PRIMARY KEY ([DistrictID])
);

CREATE TABLE [Prefecture] (
    [PrefectureID] int NOT NULL,
    [Name] nvarchar(100) NULL,
    [DistrictID] int NULL,
    PRIMARY KEY ([PrefectureID])
);

CREATE TABLE [MORVStationMaster] (
    [MORVStationID] int NOT NULL,
    [StationName] nvarchar(100) NULL,
    [OrderNumber] int NULL,
    PRIMARY KEY ([MORVStationID])
);

CREATE TABLE [MORVTeamMaster] (
    [MORVStationID] int NOT NULL,
    [MORVTeamID] int NOT NULL,
    [TeamName] nvarchar(100) NULL,
    PRIMARY KEY ([MORVStationID], [MORVTeamID])
);

CREATE TABLE [MORVAssignmentMaster] (
    [MORVAssignmentID] int NOT NULL,
    [UserID] int NULL,
    [AssignmentStartDate] datetime NULL,
    [AssignmentEndDate] datetime NULL,
    [MORVStationID] int NULL,
    [MORVTeamID] int NULL,
    PRIMARY KEY ([MORVAssignmentID])
);

